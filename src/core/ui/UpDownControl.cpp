/*
 * A two-arrow spinner: each click emits upClick or downClick, then steps the value by one through
 * setValue, which clamps to the range and emits change only when the value moves.
 */
#include "core/ui/UpDownControl.h"

#include "core/ui/Artwork.h"
#include "core/ui/PictureButton.h"

#include <QVBoxLayout>

namespace quenor {

UpDownControl::UpDownControl(const QString& name, QWidget* parent)
    : QWidget(parent),
      up_(new PictureButton(QStringLiteral("updown_up"), QStringLiteral("▲"), ButtonRole::Choice, this)),
      down_(new PictureButton(QStringLiteral("updown_down"), QStringLiteral("▼"), ButtonRole::Choice, this)) {
    setObjectName(name);
    up_->setObjectName(name + QStringLiteral("Up"));
    down_->setObjectName(name + QStringLiteral("Down"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (PictureButton* arrow : {up_, down_}) {
        arrow->setFont(japaneseFont(16, true));
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(arrow);
    }
    connect(up_, &QPushButton::clicked, this, [this] {
        emit upClick();
        // At the maximum the click is still reported, but setValue clamps to the same value and
        // emits no change.
        setValue(value_ + 1);
    });
    connect(down_, &QPushButton::clicked, this, [this] {
        emit downClick();
        setValue(value_ - 1);
    });
}

void UpDownControl::setRange(int minimum, int maximum) {
    min_ = minimum;
    // A maximum below the minimum collapses the range: setRange(5, 2) gives [5, 5]. The value is
    // reset without a change signal.
    max_ = qMax(minimum, maximum);
    value_ = min_;
}

void UpDownControl::setValue(int value) {
    const int bounded = qBound(min_, value, max_);
    if (bounded == value_) return;
    value_ = bounded;
    emit change(value_);
}

void UpDownControl::setFocusable(bool focusable) {
    up_->setFocusable(focusable);
    down_->setFocusable(focusable);
}

void UpDownControl::setSpacing(int px) {
    // layout() is the column built in the constructor.
    layout()->setSpacing(px);
}

}  // namespace quenor
