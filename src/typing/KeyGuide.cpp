#include "typing/KeyGuide.h"

#include "keyboard/KeyTable.h"

#include <QPainter>

namespace quenor {

namespace {

const KeyTable& table() {
    static const KeyTable t = mzKeyTableSet();
    return t;
}

// MERGEPAINT then SRCAND: the hand shows where its mask is dark, the
// keyboard stays visible elsewhere.
void stampHand(QImage& target, const QImage& hand, const QImage& mask, QPoint at) {
    if (hand.isNull() || mask.isNull()) return;
    QPainter p(&target);
    p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
    p.drawImage(at, mask);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(at, hand);
}

}  // namespace

void KeyGuide::setKeyboards(const QImage& base, const QImage& expected, const QImage& wrong) {
    // Raster operations need a 32-bit target; the sources keep one format so
    // copies are plain pixel copies.
    base_ = base.convertToFormat(QImage::Format_RGB32);
    expected_ = expected.convertToFormat(QImage::Format_RGB32);
    wrong_ = wrong.convertToFormat(QImage::Format_RGB32);
    composite_ = base_.copy();
}

void KeyGuide::setHands(const QImage& left, const QImage& leftMask, const QImage& right, const QImage& rightMask) {
    leftHand_ = left.convertToFormat(QImage::Format_RGB32);
    leftMask_ = leftMask.convertToFormat(QImage::Format_RGB32);
    rightHand_ = right.convertToFormat(QImage::Format_RGB32);
    rightMask_ = rightMask.convertToFormat(QImage::Format_RGB32);
}

const QImage& KeyGuide::source(int index) const {
    switch (index) {
        case 1:
            return wrong_;
        case 2:
            return expected_;
        default:
            return base_;
    }
}

void KeyGuide::mzKeyLight(int sourceIndex, std::optional<QChar> c) {
    const QImage& from = source(sourceIndex);
    if (from.isNull() || composite_.isNull()) return;
    QPainter p(&composite_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const int entry : keyLightEntries(sourceIndex, c)) {
        QRect r = table().keys[size_t(entry)].rect;
        if (entry == KeyTable::kWholeKeyboard) r = from.rect();
        p.drawImage(r.topLeft(), from, r);
    }
}

qint16 KeyGuide::mzKeyGuide(qint16 viRireki, QChar typed, QChar expected, bool lesson) {
    mzKeyLight(3);
    mzKeyLight(2, expected);
    qint16 missWait = 0;
    if (viRireki == 2 || viRireki == 3) {
        mzKeyLight(1, typed);
        missWait = 30;
    }
    if (lesson) mzHandDraw(expected);
    return missWait;
}

void KeyGuide::mzHandDraw(QChar expected) {
    if (composite_.isNull()) return;
    stampHand(composite_, leftHand_, leftMask_, handPicturePosition(table(), Hand::Left, expected));
    stampHand(composite_, rightHand_, rightMask_, handPicturePosition(table(), Hand::Right, expected));
}

}  // namespace quenor
