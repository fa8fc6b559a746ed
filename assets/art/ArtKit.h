#pragma once

// Shared drawing kit of the picture generator: the game's palette, fonts and
// the few shapes every picture is built from (2 px ink outlines, rounded
// corners, a soft shadow two pixels down).

#include "core/Palette.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QVector>

#include <functional>

namespace quenor::art {

// The game's named colours, shared with the screens.
namespace colour = ::quenor::palette;

// Noto Sans CJK JP (Japanese and headings) and DejaVu Sans (small Latin
// legends, where the CJK face would draw a backslash as a yen sign).
QFont japaneseFace(int pixelSize, bool bold = true);
QFont latinFace(int pixelSize, bool bold = true);

// An opaque 24-bit canvas filled with one colour.
QImage canvas(int width, int height, const QColor& fill = colour::Paper);
// A transparent canvas (for shapes composed later).
QImage clearCanvas(int width, int height);
// Starts a painter with antialiasing on.
void beginPaint(QPainter& p, QImage& image);

QPainterPath roundedRect(const QRectF& r, qreal radius);
// Fills a shape and outlines it in ink (2 px unless told).
void outlined(QPainter& p, const QPainterPath& path, const QBrush& fill, qreal pen = 2.0,
              const QColor& ink = colour::Ink);
// The same with a soft shadow 2 px below.
void outlinedWithShadow(QPainter& p, const QPainterPath& path, const QBrush& fill, qreal pen = 2.0);
// Text filled in one colour with an ink outline, centred in a box.
void outlinedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& fill,
                  qreal outline = 2.0, const QColor& ink = colour::Ink);
QLinearGradient verticalGradient(qreal top, qreal bottom, const QColor& from, const QColor& to);
// A five-pointed star.
QPainterPath star(const QPointF& centre, qreal outer, qreal inner);
// A puffy cloud made of circles.
QPainterPath cloud(const QPointF& centre, qreal size);

// Everything the generator writes, collected before saving.
struct Picture {
    QString path;  // relative to the program folder, e.g. "pic/Typ/FSTD.bmp"
    QImage image;
};
using PictureList = QVector<Picture>;

// Picture groups (each file draws one part of the world).
void addKeyboardPictures(PictureList& out);
void addTypingScreenPictures(PictureList& out);
void addCharacterPictures(PictureList& out);
void addMenuPictures(PictureList& out);
void addScreenArtwork(PictureList& out);
// The desktop icon in every size of the icon theme, as
// "<size>x<size>/apps/quenor-typing.png" (the hicolor layout).
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
void addAppIcons(PictureList& out);
QImage appIcon(int size);

// Drawing pieces shared between groups.
enum class FrogMood { Neutral, Oops, TimeOut, Cleared, Blink, LookAround, Croak, Stretch };
// The frog in a 160 × 160 box whose top-left is the painter's origin;
// scenery = false leaves the background untouched.
void drawFrog(QPainter& p, FrogMood mood, bool scenery = true);
// The bird of a level (1 to 10) in frame 0 to 4, in a 96 × 96 box.
void drawLevelCharacter(QPainter& p, int level, int frame);
// A bird in a box of the given size: wing angle in degrees (up positive).
void drawBird(QPainter& p, const QPointF& centre, qreal size, const QColor& body, const QColor& belly, qreal wingAngle,
              bool beakOpen);
// A button face with a bold word (role colour), pressed moves it 2 px down.
QImage buttonFace(const QString& word, const QColor& fill, bool pressed, int width = 140, int height = 44);
// The keyboard of the lesson with both hands at home (the help picture).
QImage lessonKeyboardWithHands();

}  // namespace quenor::art
