#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace quenor {

// The JIS keyboard picture of the typing screen: where each key sits (in
// pixels from the picture's top-left corner), what it types, which finger
// types it, and where the two hand pictures go. The keyboard pictures are
// drawn from this table and the keyboard guide copies these rectangles, so
// artwork and guide always agree.

// The character keys 1 to 47 in order: the digit row (its last key yields a
// backslash), then the three letter rows. Key 48 has no unshifted character.
inline const QString kUnshiftedLayout = QStringLiteral("1234567890-^\\qwertyuiop@[asdfghjkl;:]zxcvbnm,./");
// The same keys with Shift, keys 1 to 48 (key 10 repeats "0": it is never
// reached, since "0" is found among the unshifted characters first).
inline const QString kShiftedLayout = QStringLiteral("!\"#$%&'()0=~|QWERTYUIOP`{ASDFGHJKL+*}ZXCVBNM<>?_");

enum class Finger { LeftPinky, LeftRing, LeftMiddle, LeftIndex, Thumb, RightIndex, RightMiddle, RightRing, RightPinky };

struct KeyEntry {
    QRect rect;
    QChar unshifted;  // null when the key has none
    QChar shifted;    // null when the key has none
    Finger finger = Finger::Thumb;
};

// A hand position: the characters it reaches and the top-left corner of the
// hand picture before the hand's own shift (handPicturePosition).
struct HandEntry {
    QString chars;
    QPoint pos;
};

enum class Hand { Left, Right };

struct KeyTable {
    static constexpr int kKeyCount = 52;
    static constexpr int kSpaceBar = 0;
    static constexpr int kYenKey = 13;        // right of "^": backslash and vertical bar
    static constexpr int kBackslashKey = 48;  // left of the right Shift: backslash and underscore
    static constexpr int kLeftShift = 49;
    static constexpr int kRightShift = 50;
    static constexpr int kWholeKeyboard = 51;
    static constexpr int kLeftHome = 5;    // 1-based entry of the left hand table
    static constexpr int kRightHome = 11;  // 1-based entry of the right hand table

    std::array<KeyEntry, kKeyCount> keys;
    QVector<HandEntry> leftHand;   // entries 1 to 8 stored at 0 to 7
    QVector<HandEntry> rightHand;  // entries 1 to 16 stored at 0 to 15
};

// The size of every keyboard picture (KBD30, KBD31, KBD2, KBD1).
inline constexpr QSize kKeyboardPictureSize{448, 152};

// Builds the key table and both hand tables.
KeyTable mzKeyTableSet();

// The entries whose rectangles are copied to light character c from a
// source keyboard (1 wrong key, 2 expected key, 3 base): the whole keyboard
// for the base; otherwise the character's key, both Shift keys for a shifted
// character or one on neither layout (which lights the space bar), and key
// 48 as well for a backslash. An empty c lights nothing.
QVector<int> keyLightEntries(int source, const QString& c);
QVector<int> keyLightEntries(int source, std::optional<QChar> c);

// The 1-based hand entry that reaches c (the home entry when none does).
int handEntryFor(const KeyTable& table, Hand hand, const QString& c);
// Where the hand picture's top-left corner goes for c: its entry's position
// moved right 5 px (left hand) or left 25 px (right hand).
QPoint handPicturePosition(const KeyTable& table, Hand hand, const QString& c);
QPoint handPicturePosition(const KeyTable& table, Hand hand, QChar c);

}  // namespace quenor
