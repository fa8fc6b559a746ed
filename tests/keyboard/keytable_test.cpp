/*
 * Checks the keyboard table built by mzKeyTableSet and the helpers that read it: the pixel
 * rectangle of each key and of the whole board, the characters each key carries with and without
 * Shift, the finger that owns each key, which entries light up for a character from a given
 * source, and where each hand picture sits for a character. Each test builds its own table, so no
 * state is shared between them. Entry 51 covers the whole 448 by 152 board.
 */
#include "keyboard/KeyTable.h"

#include <gtest/gtest.h>

using namespace quenor;

namespace {

TEST(KeyTable, PlacesTheKeysAtTheirPixelRectangles) {
    const KeyTable table = mzKeyTableSet();
    struct Case {
        int entry;
        QRect rect;
    };
    // Rectangles are x, y, width, height. The key rows lie at y 7, 35, 62 and 89. Entry 0, which
    // lights for a space, sits alone at y 116 and is 69 pixels wide.
    const Case cases[] = {
        {0, {169, 116, 69, 28}}, {1, {31, 7, 27, 27}},    {4, {116, 7, 27, 27}},   {13, {370, 7, 27, 27}},
        {14, {48, 35, 27, 27}},  {20, {218, 35, 27, 27}}, {25, {359, 35, 27, 27}}, {26, {64, 62, 27, 27}},
        {37, {375, 62, 27, 27}}, {38, {77, 89, 27, 27}},  {42, {190, 89, 27, 27}}, {48, {359, 89, 27, 27}},
        {49, {8, 89, 69, 27}},   {50, {387, 89, 52, 27}}, {51, {0, 0, 448, 152}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(table.keys[c.entry].rect, c.rect);
    }
}

TEST(KeyTable, KeysNeverOverlapAndAllLieOnTheKeyboard) {
    const KeyTable table = mzKeyTableSet();
    const QRect whole = table.keys[KeyTable::kWholeKeyboard].rect;
    // The bound is inclusive, so kRightShift itself is checked. Each pair is tested once with j >
    // i. QRect::intersects needs a shared area, so keys that merely touch at an edge still pass.
    for (int i = 0; i <= KeyTable::kRightShift; ++i) {
        EXPECT_TRUE(whole.contains(table.keys[i].rect)) << i;
        for (int j = i + 1; j <= KeyTable::kRightShift; ++j)
            EXPECT_FALSE(table.keys[i].rect.intersects(table.keys[j].rect)) << i << " and " << j;
    }
}

TEST(KeyTable, EachKeyCarriesItsUnshiftedAndShiftedCharacter) {
    const KeyTable table = mzKeyTableSet();
    struct Case {
        int entry;
        QChar unshifted, shifted;
    };
    // Entries 13 and 48 both carry '\' unshifted, so one character can sit on two keys.
    const Case cases[] = {
        {1, u'1', u'!'},  {2, u'2', u'"'},  {12, u'^', u'~'}, {13, u'\\', u'|'}, {14, u'q', u'Q'},  {24, u'@', u'`'},
        {25, u'[', u'{'}, {26, u'a', u'A'}, {36, u':', u'*'}, {47, u'/', u'?'},  {48, u'\\', u'_'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(table.keys[c.entry].unshifted, c.unshifted);
        EXPECT_EQ(table.keys[c.entry].shifted, c.shifted);
    }
    EXPECT_EQ(kUnshiftedLayout.size(), 47);
    EXPECT_EQ(kShiftedLayout.size(), 48);
}

TEST(KeyTable, HomeRowKeysBelongToTheirFingers) {
    const KeyTable table = mzKeyTableSet();
    const Finger home[] = {Finger::LeftPinky, Finger::LeftRing,   Finger::LeftMiddle, Finger::LeftIndex,
                           Finger::LeftIndex, Finger::RightIndex, Finger::RightIndex, Finger::RightMiddle,
                           Finger::RightRing, Finger::RightPinky, Finger::RightPinky, Finger::RightPinky};
    // Entries 26 to 37 are taken in order as the home row. Each index finger holds two of them and
    // the right pinky holds three.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(table.keys[26 + i].finger, home[i]) << "entry " << 26 + i;
    EXPECT_EQ(table.keys[KeyTable::kSpaceBar].finger, Finger::Thumb);
    EXPECT_EQ(table.keys[KeyTable::kLeftShift].finger, Finger::LeftPinky);
    EXPECT_EQ(table.keys[KeyTable::kRightShift].finger, Finger::RightPinky);
}

TEST(KeyTable, LightingACharacterCopiesItsKeyAndTheShiftAndBackslashKeys) {
    struct Case {
        int source;
        QString c;
        QVector<int> entries;
    };
    // With source 2, a shifted character adds entries 49 and 50, and '\' lights both keys that
    // carry it. With source 1, a space lights entry 0, and a character on neither layout lights 0,
    // 49 and 50. With source 3, entry 51 lights whatever the character, even none. Source 2 with
    // an empty string lights nothing.
    const Case cases[] = {
        {2, QStringLiteral("a"), {26}},
        {2, QStringLiteral("A"), {26, 49, 50}},
        {1, QStringLiteral(" "), {0}},
        {2, QStringLiteral("\\"), {13, 48}},
        {2, QStringLiteral("_"), {48, 49, 50}},
        {2, QStringLiteral("|"), {13, 49, 50}},
        {2, QStringLiteral("0"), {10}},
        {2, QStringLiteral("`"), {24, 49, 50}},
        {1, QStringLiteral("\u3042"), {0, 49, 50}},  // on neither layout: space bar and both Shift keys
        {3, QString(), {51}},
        {3, QStringLiteral("a"), {51}},
        {2, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c.toStdString() + " from " + std::to_string(c.source));
        EXPECT_EQ(keyLightEntries(c.source, c.c), c.entries);
        // For single characters, the optional QChar form must give the same entries as the string
        // form.
        if (c.c.size() == 1) {
            EXPECT_EQ(keyLightEntries(c.source, std::optional<QChar>(c.c.at(0))), c.entries);
        }
    }
    // With source 3, an empty optional still lights entry 51.
    EXPECT_EQ(keyLightEntries(3, std::optional<QChar>()), QVector<int>{51});
}

TEST(KeyTable, TheTypingHandMovesWhileTheOtherRestsAtHome) {
    const KeyTable table = mzKeyTableSet();
    struct Case {
        QString c;
        QPoint left, right;
    };
    // At rest the right hand is at (209,62) and the left at (69,62). Only the hand that types the
    // character moves: 't' moves the left, '(' the right. A space moves only the left, and a
    // character on neither layout leaves both at rest.
    const Case cases[] = {
        {QStringLiteral("t"), {81, 35}, {209, 62}},      {QStringLiteral(" "), {69, 62}, {209, 62}},
        {QStringLiteral("1"), {36, 7}, {209, 62}},       {QStringLiteral("\""), {36, 7}, {209, 62}},
        {QStringLiteral("B"), {110, 89}, {209, 62}},     {QStringLiteral("j"), {69, 62}, {209, 62}},
        {QStringLiteral("("), {69, 62}, {175, 7}},       {QStringLiteral("\\"), {69, 62}, {233, 7}},
        {QStringLiteral("|"), {69, 62}, {233, 7}},       {QStringLiteral("_"), {69, 62}, {249, 89}},
        {QStringLiteral("?"), {69, 62}, {221, 89}},      {QStringLiteral("`"), {69, 62}, {221, 35}},
        {QStringLiteral("\u3042"), {69, 62}, {209, 62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c.toStdString());
        EXPECT_EQ(handPicturePosition(table, Hand::Left, c.c), c.left);
        EXPECT_EQ(handPicturePosition(table, Hand::Right, c.c), c.right);
        // The QChar form must place the right hand exactly where the string form does.
        EXPECT_EQ(handPicturePosition(table, Hand::Right, c.c.at(0)), c.right);
    }
}

TEST(KeyTable, EveryLayoutCharacterHasExactlyOneHandEntry) {
    const KeyTable table = mzKeyTableSet();
    // Each character of both layouts must appear in the chars of exactly one hand entry across
    // both hands. A character held twice, or not at all, fails the check.
    for (const QString& layout : {kUnshiftedLayout, kShiftedLayout}) {
        for (QChar ch : layout) {
            int holders = 0;
            for (const QVector<HandEntry>* hand : {&table.leftHand, &table.rightHand})
                for (const HandEntry& e : *hand) holders += e.chars.contains(ch) ? 1 : 0;
            EXPECT_EQ(holders, 1) << QString(ch).toStdString();
        }
    }
}

}  // namespace
