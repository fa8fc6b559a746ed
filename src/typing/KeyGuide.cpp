#include "typing/KeyGuide.h"

#include "keyboard/KeyTable.h"

#include <QPainter>

namespace quenor {

namespace {

const KeyTable& table() {
    static const KeyTable t = mzKeyTableSet();
    return t;
}

// One raster operation of `source` placed at `at` onto the part of `target`
// it covers. Written out per pixel: the painter's raster operations go span
// by span and wake worker threads for a picture as tall as a hand.
template <typename Op>
void rasterOp(QImage& target, const QImage& source, QPoint at, Op op) {
    const QRect covered = QRect(at, source.size()) & target.rect();
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y - at.y()));
        for (int x = covered.left(); x <= covered.right(); ++x) dst[x] = op(src[x - at.x()], dst[x]) | 0xff000000u;
    }
}

// MERGEPAINT then SRCAND: the hand shows where its mask is dark, the
// keyboard stays visible elsewhere. All three pictures are RGB32.
QRect stampHand(QImage& target, const QImage& hand, const QImage& mask, QPoint at) {
    if (hand.isNull() || mask.isNull()) return {};
    rasterOp(target, mask, at, [](QRgb m, QRgb d) { return ~m | d; });
    rasterOp(target, hand, at, [](QRgb h, QRgb d) { return h & d; });
    return QRect(at, hand.size()).united(QRect(at, mask.size()));
}

}  // namespace

void KeyGuide::setKeyboards(const QImage& base, const QImage& expected, const QImage& wrong) {
    // Raster operations need a 32-bit target; the sources keep one format so
    // copies are plain pixel copies.
    base_ = base.convertToFormat(QImage::Format_RGB32);
    expected_ = expected.convertToFormat(QImage::Format_RGB32);
    wrong_ = wrong.convertToFormat(QImage::Format_RGB32);
    composite_ = base_.copy();
    marked_ = QRegion();
    changed_ = composite_.rect();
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
        if (entry == KeyTable::kWholeKeyboard) {
            // Only what was lit differs from the base keyboard: putting back
            // those keys gives the same picture as copying it whole.
            const QRegion back = from.size() == composite_.size() ? marked_ : QRegion(from.rect());
            for (const QRect& r : back) p.drawImage(r.topLeft(), from, r);
            changed_ += back;
            marked_ = &from == &base_ ? QRegion() : QRegion(from.rect());
            continue;
        }
        const QRect r = table().keys[size_t(entry)].rect;
        p.drawImage(r.topLeft(), from, r);
        changed_ += r;
        if (&from != &base_) marked_ += r;
    }
}

QRegion KeyGuide::takeChanged() {
    QRegion changed = changed_.intersected(composite_.rect());
    changed_ = QRegion();
    return changed;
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
    for (const Hand hand : {Hand::Left, Hand::Right}) {
        const bool left = hand == Hand::Left;
        const QRect r = stampHand(composite_, left ? leftHand_ : rightHand_, left ? leftMask_ : rightMask_,
                                  handPicturePosition(table(), hand, expected));
        changed_ += r;
        marked_ += r;
    }
}

}  // namespace quenor
