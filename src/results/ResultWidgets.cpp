#include "results/ResultWidgets.h"

#include "core/ui/Artwork.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

namespace quenor {

namespace {

// The common look of a painted face: rounded panel, ink outline, soft shadow.
void paintFace(QPainter& p, const QRect& area, QColor fill, const QString& text, bool dimmed, int fontPx) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(area).adjusted(1, 1, -1, -3);
    QPainterPath path;
    path.addRoundedRect(face, 8, 8);
    p.fillPath(path.translated(0, 2), QColor(0, 0, 0, 50));
    p.fillPath(path, dimmed ? fill.lighter(150) : fill);
    p.setPen(QPen(dimmed ? QColor(0x90, 0x98, 0xA0) : palette::Ink, 2));
    p.drawPath(path);
    p.setPen(dimmed ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
    p.setFont(japaneseFont(fontPx, true));
    p.drawText(face, Qt::AlignCenter, text);
}

// The keyboard focus: a red ring round the control.
void paintFocusRing(QPainter& p, const QRect& area) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xE6, 0x39, 0x46), 3));
    p.drawRoundedRect(QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
}

}  // namespace

ArtButton::ArtButton(const QString& text, const QString& artwork, QColor hue, QWidget* parent)
    : QPushButton(text, parent), face_(screenArtwork(artwork)), hue_(hue) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(true);  // Enter presses the focused button as Space does
    setCursor(Qt::PointingHandCursor);
}

void ArtButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!face_.isNull()) {
        if (!isEnabled()) p.setOpacity(0.45);
        p.drawImage(rect().translated(0, isDown() ? 1 : 0), face_);
    } else {
        paintFace(p, rect().translated(0, isDown() ? 1 : 0), hue_, text(), !isEnabled(), 16);
    }
    if (hasFocus()) paintFocusRing(p, rect());
}

FitLabel::FitLabel(QWidget* parent) : QLabel(parent) {}

QFont FitLabel::fittedFont() const {
    QFont f = font();
    const int room = contentsRect().width() - 2 * margin();
    const bool pixels = f.pixelSize() > 0;
    for (;;) {
        if (QFontMetrics(f).horizontalAdvance(text()) <= room) break;
        if (pixels) {
            if (f.pixelSize() <= 6) break;
            f.setPixelSize(f.pixelSize() - 1);
        } else {
            if (f.pointSizeF() <= 4.5) break;
            f.setPointSizeF(f.pointSizeF() - 0.5);
        }
    }
    return f;
}

void FitLabel::paintEvent(QPaintEvent* e) {
    const QFont fitted = fittedFont();
    if (fitted == font()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setFont(fitted);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, area, int(alignment()), palette(), isEnabled(), text(), foregroundRole());
}

void ArtButton::keyPressEvent(QKeyEvent* e) {
    // Up and Down belong to the screen (they step through the history); a
    // button would move the focus with them.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        e->ignore();
        return;
    }
    QPushButton::keyPressEvent(e);
}

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QPushButton(QStringLiteral("▲"), this);
    down_ = new QPushButton(QStringLiteral("▼"), this);
    for (QPushButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(japaneseFont(10));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    connect(up_, &QPushButton::clicked, this, &UpDownControl::upClicked);
    connect(down_, &QPushButton::clicked, this, &UpDownControl::downClicked);
}

TwoStateButton::TwoStateButton(int index, const QString& text, const QString& artwork, QWidget* parent)
    : QWidget(parent),
      index_(index),
      text_(text),
      face_(screenArtwork(artwork)),
      pressedFace_(screenArtwork(artwork + QStringLiteral("_down"))) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TwoStateButton::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier &&
        (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        emit clicked(index_);
        return;
    }
    QWidget::keyPressEvent(e);
}

void TwoStateButton::setPressed(bool pressed) {
    pressed_ = pressed;
    update();
}

void TwoStateButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked(index_);
}

void TwoStateButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = rect().translated(0, pressed_ ? 2 : 0);
    if (pressed_ && !pressedFace_.isNull()) {
        p.drawImage(rect(), pressedFace_);
    } else if (!face_.isNull()) {
        p.drawImage(area, face_);
        if (pressed_) p.fillRect(rect(), QColor(0x22, 0x31, 0x3F, 70));
    } else {
        paintFace(p, area, pressed_ ? palette::Orange : palette::Pond, text_, false, 15);
    }
    if (hasFocus()) paintFocusRing(p, rect());
}

ArtPicture::ArtPicture(const QString& text, const QString& artwork, QColor hue, QWidget* parent)
    : QWidget(parent), text_(text), picture_(screenArtwork(artwork)), hue_(hue) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArtPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawImage(rect(), picture_);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = japaneseFont(qMax(10, height() * 11 / 20), true);
    f.setItalic(true);
    QPainterPath path;
    path.addText(0, 0, f, text_);
    const QRectF box = path.boundingRect();
    const double scale = qMin(1.0, (width() - 8) / box.width());
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale, scale);
    p.translate(-box.center());
    p.setPen(QPen(palette::Ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(hue_);
    p.drawPath(path);
}

}  // namespace quenor
