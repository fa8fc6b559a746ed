#include "screens/ScreenWidgets.h"

#include "core/ui/Artwork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quenor {

namespace {

QColor roleHue(ButtonRole role) {
    switch (role) {
        case ButtonRole::Go:
            return palette::Pond;
        case ButtonRole::Back:
            return QColor(0x6C, 0x84, 0x9C);
        case ButtonRole::Option:
            return palette::Orange;
        case ButtonRole::Genre:
            return QColor(0x3C, 0x8D, 0xC8);
    }
    return palette::Pond;
}

void paintRoundedFace(QPainter& p, const QRectF& box, const QColor& fill) {
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    p.fillPath(path.translated(0, 2), QColor(0, 0, 0, 50));
    p.fillPath(path, fill);
    p.setPen(QPen(palette::Ink, 2));
    p.drawPath(path);
}

}  // namespace

PictureButton::PictureButton(const QString& face, const QString& caption, ButtonRole role, QWidget* parent)
    : QPushButton(caption, parent), face_(face), role_(role) {
    setObjectName(face);
    setFocusPolicy(Qt::StrongFocus);
    // Enter presses the focused button as Space does.
    setAutoDefault(true);
    setFont(japaneseFont(18, true));
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QImage art = isDown() ? screenArtwork(face_ + QStringLiteral("_down")) : QImage();
    if (art.isNull()) art = screenArtwork(face_);
    QRectF box = QRectF(rect()).adjusted(2, 2, -2, -4).translated(0, isDown() ? 2 : 0);
    if (!art.isNull()) {
        box = QRectF(rect());
        p.drawImage(box, art);
    } else {
        QColor fill = roleHue(role_);
        if (isDown()) fill = fill.darker(120);
        paintRoundedFace(p, box, fill);
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(box, Qt::AlignCenter, text());
    }
    if (!isEnabled()) {
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        p.fillPath(path, QColor(255, 255, 255, 150));
    }
    if (hasFocus()) {
        p.setPen(QPen(palette::Red, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(4, 4, -4, -4), 6, 6);
    }
}

SpinArrows::SpinArrows(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), min_(minimum), max_(maximum), value_(minimum) {
    setObjectName(QStringLiteral("udcLevel"));
    up_ = new PictureButton(QStringLiteral("updown_up"), QStringLiteral("▲"), ButtonRole::Genre, this);
    down_ = new PictureButton(QStringLiteral("updown_down"), QStringLiteral("▼"), ButtonRole::Genre, this);
    up_->setObjectName(QStringLiteral("udcLevelUp"));
    down_->setObjectName(QStringLiteral("udcLevelDown"));
    up_->setFont(japaneseFont(16, true));
    down_->setFont(japaneseFont(16, true));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(up_);
    column->addWidget(down_);
    connect(up_, &QPushButton::clicked, this, [this] {
        emit upClick();
        setValue(value_ + 1);
    });
    connect(down_, &QPushButton::clicked, this, [this] {
        emit downClick();
        setValue(value_ - 1);
    });
}

void SpinArrows::setValue(int value) {
    const int bounded = qBound(min_, value, max_);
    if (bounded == value_) return;
    value_ = bounded;
    emit change(value_);
}

QWidget* makeThreePartLabel(const QString& left, const QString& bold, const QString& right, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString texts[] = {left, bold, right};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(texts[i], row);
        label->setFont(japaneseFont(18, i == 1));
        label->setStyleSheet(QStringLiteral("color: #22313F;"));
        layout->addWidget(label);
    }
    layout->addStretch();
    return row;
}

void paintPaperPanel(QPainter& p, const QRect& area) {
    p.setRenderHint(QPainter::Antialiasing);
    paintRoundedFace(p, area, palette::Paper);
}

void paintScreenArtwork(QPainter& p, const QRect& area, const QString& name, const QString& caption) {
    const QImage art = screenArtwork(name);
    if (!art.isNull()) {
        p.drawImage(area, art);  // title band and paper panel included
        return;
    }
    paintScreenBackground(p, area, caption);
    paintPaperPanel(p, PaperPanel);
}

}  // namespace quenor
