/*
 * mzKeyTableSet fills the table row by row from kRows: each x position goes to the next entry from
 * firstEntry on, with characters from the two layout strings and a finger from its column. The
 * space bar, both Shift keys and the whole keyboard follow at fixed rectangles. keyLightEntries
 * maps a character to entries by searching the layout strings, and handEntryFor and
 * handPicturePosition search the hand tables.
 */
#include "keyboard/KeyTable.h"

namespace quenor {

namespace {

// Neighbouring keys are 28 or 29 px apart, so 27-px squares leave a one- or two-pixel gap.
constexpr int kCharKeySize = 27;

struct KeyRow {
    int firstEntry;
    int y;
    std::initializer_list<int> xs;
};

// The rows hold 13, 12, 12 and 11 keys, giving entries 1–13, 14–25, 26–37 and 38–48; each
// firstEntry must follow on from the row before.
const KeyRow kRows[] = {
    {1, 7, {31, 59, 87, 116, 144, 172, 200, 229, 257, 285, 313, 342, 370}},
    {14, 35, {48, 76, 105, 133, 161, 189, 218, 246, 274, 303, 331, 359}},
    {26, 62, {64, 92, 121, 149, 177, 205, 234, 262, 290, 318, 347, 375}},
    {38, 89, {77, 105, 133, 161, 190, 218, 246, 274, 303, 331, 359}},
};

// Touch typing on a JIS keyboard: the finger of each column, left to right,
// the same in every row. The columns right of the right pinky's home stay
// with the pinky.
Finger fingerOfColumn(int column) {
    using F = Finger;
    static const F fingers[] = {F::LeftPinky,  F::LeftRing,   F::LeftMiddle,  F::LeftIndex, F::LeftIndex,
                                F::RightIndex, F::RightIndex, F::RightMiddle, F::RightRing, F::RightPinky};
    // e.g. column 12, the last key of the digit row, goes to the right pinky.
    return column < 10 ? fingers[column] : F::RightPinky;
}

QChar charAt(const QString& layout, int entry) {
    // Entries are 1-based; entry 48 lies past the 47 unshifted characters and gets a null QChar.
    return entry >= 1 && entry <= layout.size() ? layout.at(entry - 1) : QChar();
}

}  // namespace

KeyTable mzKeyTableSet() {
    KeyTable table;
    for (int row = 0; row < 4; ++row) {
        const KeyRow& r = kRows[row];
        int column = 0;
        for (int x : r.xs) {
            const int entry = r.firstEntry + column;
            table.keys[entry] = {QRect(x, r.y, kCharKeySize, kCharKeySize), charAt(kUnshiftedLayout, entry),
                                 charAt(kShiftedLayout, entry), fingerOfColumn(column)};
            ++column;
        }
    }
    // The key left of the right Shift types a backslash too, though only its
    // shifted underscore is in the layout strings.
    table.keys[KeyTable::kBackslashKey].unshifted = QLatin1Char('\\');
    table.keys[KeyTable::kSpaceBar] = {QRect(169, 116, 69, 28), QLatin1Char(' '), QChar(), Finger::Thumb};
    table.keys[KeyTable::kLeftShift] = {QRect(8, 89, 69, 27), QChar(), QChar(), Finger::LeftPinky};
    table.keys[KeyTable::kRightShift] = {QRect(387, 89, 52, 27), QChar(), QChar(), Finger::RightPinky};
    // Entry 51 covers the whole picture and is lit for the base keyboard.
    table.keys[KeyTable::kWholeKeyboard] = {QRect(QPoint(0, 0), kKeyboardPictureSize), QChar(), QChar(), Finger::Thumb};

    // Each hand entry lists the characters of one finger position; the left home, entry 5, holds
    // "asdfASDF", and the right home, entry 11, holds "jkl;JKL+".
    table.leftHand = {
        {QStringLiteral("1234!\"#$"), {31, 7}}, {QStringLiteral("5%"), {59, 7}},
        {QStringLiteral("qwerQWER"), {48, 35}}, {QStringLiteral("tT"), {76, 35}},
        {QStringLiteral("asdfASDF"), {64, 62}}, {QStringLiteral("gG"), {92, 62}},
        {QStringLiteral("zxcvZXCV"), {77, 89}}, {QStringLiteral("bB"), {105, 89}},
    };
    table.rightHand = {
        {QStringLiteral("6&"), {172, 7}},        {QStringLiteral("7890'()"), {200, 7}},
        {QStringLiteral("-="), {229, 7}},        {QStringLiteral("^~"), {257, 7}},
        {QStringLiteral("\\|"), {258, 7}},       {QStringLiteral("yY"), {189, 35}},
        {QStringLiteral("uiopUIOP"), {218, 35}}, {QStringLiteral("@`"), {246, 35}},
        {QStringLiteral("[{"), {274, 35}},       {QStringLiteral("hH"), {205, 62}},
        {QStringLiteral("jkl;JKL+"), {234, 62}}, {QStringLiteral(":*"), {262, 62}},
        {QStringLiteral("]}"), {290, 62}},       {QStringLiteral("nN"), {218, 89}},
        {QStringLiteral("m,./M<>?"), {246, 89}}, {QStringLiteral("_"), {274, 89}},
    };
    return table;
}

QVector<int> keyLightEntries(int source, const QString& c) {
    if (source == 3) return {KeyTable::kWholeKeyboard};
    if (c.isEmpty()) return {};
    if (c == QLatin1String(" ")) return {KeyTable::kSpaceBar};
    QVector<int> entries;
    // indexOf gives -1 when c is absent, so unshifted is 0 then; e.g. "q" is at index 13, entry
    // 14.
    const int unshifted = kUnshiftedLayout.indexOf(c) + 1;
    if (unshifted > 0) {
        entries.append(unshifted);
    } else {
        entries.append(kShiftedLayout.indexOf(c) + 1);  // 0, the space bar, when on neither layout
        // A shifted character lights both Shift keys; e.g. "A" is at index 25 of the shifted
        // string, so entries 26, 49 and 50.
        entries.append(KeyTable::kLeftShift);
        entries.append(KeyTable::kRightShift);
    }
    // A backslash is found unshifted as key 13, so key 48 is added beside it.
    if (c == QLatin1String("\\")) entries.append(KeyTable::kBackslashKey);
    return entries;
}

QVector<int> keyLightEntries(int source, std::optional<QChar> c) {
    // An empty optional becomes an empty string, which lights nothing unless source is 3.
    return keyLightEntries(source, c ? QString(*c) : QString());
}

int handEntryFor(const KeyTable& table, Hand hand, const QString& c) {
    const QVector<HandEntry>& entries = hand == Hand::Left ? table.leftHand : table.rightHand;
    if (!c.isEmpty()) {
        // The first entry containing c wins; a c of several characters matches only as a run
        // inside one entry.
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].chars.contains(c)) return i + 1;
    }
    // The empty string and characters the hand does not reach put the hand at home.
    return hand == Hand::Left ? KeyTable::kLeftHome : KeyTable::kRightHome;
}

QPoint handPicturePosition(const KeyTable& table, Hand hand, const QString& c) {
    const int entry = handEntryFor(table, hand, c);
    // e.g. "a" on the left: entry 5 at (64, 62) gives (69, 62); "j" on the right: entry 11 at
    // (234, 62) gives (209, 62).
    if (hand == Hand::Left) return table.leftHand[entry - 1].pos + QPoint(5, 0);
    return table.rightHand[entry - 1].pos - QPoint(25, 0);
}

QPoint handPicturePosition(const KeyTable& table, Hand hand, QChar c) {
    return handPicturePosition(table, hand, QString(c));
}

}  // namespace quenor
