#include "core/ui/PictureButton.h"

#include "core/ui/Artwork.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quenor {

namespace {

// A disabled button shows the screen through it.
constexpr qreal DisabledOpacity = 0.45;
// How far a face without its own pressed picture sinks while pressed.
constexpr int SinkPx = 2;

}  // namespace

QColor buttonHue(ButtonRole role) {
    switch (role) {
        case ButtonRole::Go:
            return palette::ButtonGo;
        case ButtonRole::Back:
            return palette::ButtonBack;
        case ButtonRole::Option:
            return palette::ButtonOption;
        case ButtonRole::Send:
            return palette::ButtonSend;
        case ButtonRole::Choice:
            return palette::ButtonChoice;
    }
    return palette::ButtonGo;
}

void paintFocusRing(QPainter& p, const QRect& area) {
    p.save();
    p.setOpacity(1);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette::Red, 3));
    p.drawRoundedRect(QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
    p.restore();
}

PictureButton::PictureButton(const QString& face, const QString& caption, ButtonRole role, QWidget* parent)
    : QPushButton(caption, parent), face_(face), role_(role) {
    setObjectName(face);
    setFont(japaneseFont(18, true));
    setCursor(Qt::PointingHandCursor);
    setFocusable(true);
}

void PictureButton::setFocusable(bool focusable) {
    setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
    // Enter presses the focused button as Space does.
    setAutoDefault(focusable);
}

void PictureButton::keyPressEvent(QKeyEvent* e) {
    // Up and Down belong to the screen (levels, history); a button would
    // otherwise take them.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        e->ignore();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void PictureButton::setFace(const QString& face, const QString& caption) {
    face_ = face;
    facesLoaded_ = false;
    up_ = down_ = QImage();
    setText(caption);
    update();
}

// The pictures are read once, when the button is first shown.
void PictureButton::loadFaces() {
    if (facesLoaded_) return;
    facesLoaded_ = true;
    up_ = screenArtwork(face_);
    if (!up_.isNull()) down_ = screenArtwork(face_ + QStringLiteral("_down"));
}

void PictureButton::paintEvent(QPaintEvent*) {
    loadFaces();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool sunk = isDown() || isChecked();
    if (!isEnabled()) p.setOpacity(DisabledOpacity);
    if (sunk && !down_.isNull()) {
        p.drawImage(rect(), down_);
    } else if (!up_.isNull()) {
        p.drawImage(rect().translated(0, sunk ? SinkPx : 0), up_);
    } else {
        paintPaintedFace(p, sunk);
    }
    if (hasFocus()) paintFocusRing(p, rect());
}

// The stand-in face: the generated face's shape in the role's hue, the
// caption in white, shrunk until it fits.
void PictureButton::paintPaintedFace(QPainter& p, bool sunk) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -5).translated(0, sunk ? SinkPx : 0);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    if (!sunk) p.fillPath(path.translated(0, 3), palette::Shadow);
    const QColor hue = buttonHue(role_);
    p.fillPath(path, sunk ? hue.darker(115) : hue);
    p.setPen(QPen(palette::Ink, 2));
    p.drawPath(path);
    QFont f = font();
    const int room = int(box.width()) - 8;
    while (QFontMetrics(f).horizontalAdvance(text()) > room && f.pixelSize() > 8) f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(palette::White);
    p.drawText(box, Qt::AlignCenter, text());
}

}  // namespace quenor
