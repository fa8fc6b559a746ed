#pragma once

#include <QChar>
#include <QImage>
#include <QRegion>

#include <optional>

namespace quenor {

// The keyboard picture under the problem text: the key to type next, a wrong
// key for three seconds, the Shift keys for shifted characters and, in the
// lesson genre, both hands. Works on images only; the screen shows composite().
class KeyGuide {
public:
    // Source pictures by index: 3 the base keyboard (KBD30, or KBD31 in the
    // lesson genre), 2 the expected-key look (KBD2), 1 the wrong-key look (KBD1).
    void setKeyboards(const QImage& base, const QImage& expected, const QImage& wrong);
    // Hands and their masks (HNDL, HNDLm, HNDR, HNDRm).
    void setHands(const QImage& left, const QImage& leftMask, const QImage& right, const QImage& rightMask);

    // Copies the key of `c` (and the Shift keys, and for a backslash the key
    // left of the right Shift) from source 1, 2 or 3 onto the composite;
    // source 3 copies the whole keyboard.
    void mzKeyLight(int source, std::optional<QChar> c = std::nullopt);
    // Redraws the whole guide after a key with history code viRireki (0 for
    // the start of a run). Returns the wrong-key countdown: 30 ticks after a
    // wrong key (code 2 or 3), else 0.
    qint16 mzKeyGuide(qint16 viRireki, QChar typed, QChar expected, bool lesson);
    // Draws both hands over the composite, placed for the expected character.
    void mzHandDraw(QChar expected);

    // picKeyBoad(0): what the player sees.
    const QImage& composite() const { return composite_; }
    // The part of the composite changed since the last call (the screen
    // repaints only that).
    QRegion takeChanged();

private:
    const QImage& source(int index) const;

    QImage base_, expected_, wrong_;
    QImage leftHand_, leftMask_, rightHand_, rightMask_;
    QImage composite_;
    QRegion marked_;   // where the composite differs from the base keyboard
    QRegion changed_;  // changed since takeChanged()
};

}  // namespace quenor
