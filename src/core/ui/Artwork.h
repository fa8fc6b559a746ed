#pragma once

#include "core/Palette.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace quenor {

// Noto Sans CJK JP at a pixel size: Qt would pick Chinese glyph shapes under
// a Chinese locale unless the family is named.
QFont japaneseFont(int pixelSize, bool bold = false);
// The monospaced face of the typed text.
QFont monospaceFont(int pixelSize);
// Reads the system's font list, which the first text measured would read
// anyway (5 to 10 ms). Safe on any thread once the application object exists:
// the start runs it beside the database and the wait screen.
void loadFontList();

// A screen's own artwork from pic/ui/<name>.png of the program folder; a
// null image when it is not there (screens then paint their plain look).
QImage screenArtwork(const QString& name);
// Starts decoding a screen's artwork on a thread of its own: the next
// screenArtwork(name) takes that picture instead of reading the file again
// (later ones read it as before). For the first screen shown, whose first
// paint comes before its window appears. Both are called on the screen
// thread.
void prefetchScreenArtwork(const QString& name);

// A paper panel: rounded corners, ink outline, a soft shadow below. Main
// screens keep their controls on one; screens without their artwork paint it.
void paintPaperPanel(QPainter& p, const QRectF& area);

// A style sheet whose colours are palette names in braces, "color: {Ink};",
// with the names replaced by the colours.
QString paletteStyle(const QString& sheet);
// The style sheet of a label in ink.
QString inkTextStyle();

// The common look of a main screen: the sky, and the caption on a title band.
void paintScreenBackground(QPainter& p, const QRect& area, const QString& caption);

}  // namespace quenor
