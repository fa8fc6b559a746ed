// The decisions of the user, menu and settings screens, without widgets.
#include "screens/CfgRules.h"
#include "screens/MenuRules.h"
#include "screens/NameRules.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Each name_sql builder must double every apostrophe inside the quoted literal. The last case is
// text made to close the literal early, "x' OR '1'='1". It becomes 'x'' OR ''1''=''1', so the
// whole input stays a single string value compared against 名前.
TEST(NameRules, EveryStatementQuotesTheNameSoAnApostropheStaysInsideItsLiteral) {
    const QString name = QStringLiteral("O'Brien 太郎");
    EXPECT_EQ(name_sql::nameExists(name), QStringLiteral("SELECT 名前\nFROM T20_名前\nWHERE 名前='O''Brien 太郎'"));
    EXPECT_EQ(name_sql::insertUser(name), QStringLiteral("INSERT INTO T20_名前\n(名前)\nVALUES ('O''Brien 太郎')"));
    EXPECT_EQ(name_sql::userIdOf(name), QStringLiteral("SELECT [User-ID]\nFROM T20_名前\nWHERE 名前='O''Brien 太郎'"));
    EXPECT_EQ(name_sql::nameExists(QStringLiteral("x' OR '1'='1")),
              QStringLiteral("SELECT 名前\nFROM T20_名前\nWHERE 名前='x'' OR ''1''=''1'"));
}

// These builders take no user text. setPreUserId writes its integer directly, so 42 appears
// unquoted in the SET clause, and both statements address the management row by KanriKey = 0.
TEST(NameRules, TheListAndPreviousUserStatementsAreTheProgramsOwn) {
    EXPECT_EQ(name_sql::userList(), QStringLiteral("SELECT 名前,\n[User-ID]\nFROM T20_名前"));
    EXPECT_EQ(name_sql::preUserId(), QStringLiteral("SELECT PreUserID\n  FROM T50_KanriMST\n WHERE KanriKey = 0\n"));
    EXPECT_EQ(name_sql::setPreUserId(42),
              QStringLiteral("UPDATE T50_KanriMST\n   SET PreUserID = 42\n WHERE KanriKey = 0"));
}

// Empty input and ASCII spaces alone count as blank, and any other character makes the name real.
// U+3000 counts as content, so only the ASCII space is treated as filler.
TEST(NameRules, OnlyANameOfNothingButSpacesIsBlank) {
    const struct {
        const char16_t* text;
        bool blank;
    } cases[] = {
        {u"", true},        {u"   ", true},
        {u" a ", false},    {u"\u3000", false},  // a full-width space is a character of the name
        {u"たろう", false},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags any failing expectation with that case's text, because inside the loop
        // every case reports the same source line.
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(mbNameIsBlank(QString::fromUtf16(c.text)), c.blank);
    }
}

// The name goes in exactly as given, with its leading and trailing spaces, between the two fixed
// halves of the question.
TEST(NameRules, TheRegistrationQuestionHoldsTheNameWithoutASeparator) {
    EXPECT_EQ(msRegistrationQuestion(QStringLiteral(" はなこ ")),
              QStringLiteral("名前を登録します。 はなこ でよろしいですか？"));
}

// The five flags are compared one by one. NewOnly leaves only txtNew and cmdNew enabled, and
// Locked disables all five.
TEST(NameRules, TheThreeControlStatesEnableWhatTheyShould) {
    const struct {
        NameControlState state;
        NameControls expected;
    } cases[] = {
        {NameControlState::AllEnabled, {true, true, true, true, true}},
        {NameControlState::NewOnly, {false, false, false, true, true}},
        {NameControlState::Locked, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        const NameControls got = nameControlsFor(c.state);
        EXPECT_EQ(got.cbxName, c.expected.cbxName);
        EXPECT_EQ(got.xShData, c.expected.xShData);
        EXPECT_EQ(got.cmdEnter, c.expected.cmdEnter);
        EXPECT_EQ(got.txtNew, c.expected.txtNew);
        EXPECT_EQ(got.cmdNew, c.expected.cmdNew);
    }
    // With the first flag true, focus goes to the list. With only the second flag true, it goes to
    // the new name. With both flags false, it goes to the end button.
    EXPECT_EQ(nameActivationFocus(true, true), NameFocus::List);
    EXPECT_EQ(nameActivationFocus(false, true), NameFocus::NewName);
    EXPECT_EQ(nameActivationFocus(false, false), NameFocus::EndButton);
}

// The rows are given out of order, and names compare without regard to case, since Carol follows
// bob. The input's "Alice" comes ahead of "alice", and たろう sorts after every Latin name.
TEST(NameRules, TheListIsSortedByNameWhateverTheRowOrder) {
    const auto sorted = sortedUserEntries({{QStringLiteral("bob"), 3},
                                           {QStringLiteral("Alice"), 7},
                                           {QStringLiteral("たろう"), 1},
                                           {QStringLiteral("alice"), 2},
                                           {QStringLiteral("Carol"), 5}});
    QStringList names;
    QList<int> ids;
    for (const auto& e : sorted) {
        names << e.name;
        ids << e.userId;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alice"), QStringLiteral("alice"), QStringLiteral("bob"),
                                  QStringLiteral("Carol"), QStringLiteral("たろう")}));
    // The ids move with their names through the sort: 7 and 2 for the two spellings of alice, and
    // 1 for たろう at the end.
    EXPECT_EQ(ids, (QList<int>{7, 2, 3, 5, 1}));
}

// Up and Down change the level by one, clamped to 1..10. Up at 10 stays 10 and Down at 1 stays 1,
// yet the sound still plays. Left, Right, letters and Return leave the value unchanged and play
// nothing.
TEST(MenuRules, TheArrowKeysStepTheLevelWithinItsBoundsAndAlwaysSound) {
    const struct {
        int value;
        int key;
        int expected;
        bool sound;
    } cases[] = {
        {5, Qt::Key_Up, 6, true},      {5, Qt::Key_Down, 4, true},   {10, Qt::Key_Up, 10, true},
        {1, Qt::Key_Down, 1, true},    {9, Qt::Key_Up, 10, true},    {2, Qt::Key_Down, 1, true},
        {5, Qt::Key_Left, 5, false},   {5, Qt::Key_Right, 5, false}, {5, Qt::Key_A, 5, false},
        {5, Qt::Key_Return, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " key " << c.key);
        const LevelKeyOutcome got = levelAfterKey(c.value, c.key);
        EXPECT_EQ(got.value, c.expected);
        EXPECT_EQ(got.playLevelSound, c.sound);
    }
}

// The current frame is passed as text. "0" gives frame 1 with the bird call, "1" gives frame 0
// without it, and an empty string moves to frame 1 just as "0" does.
TEST(MenuRules, TheOpeningFramesAlternateAndTheBirdCallsOnTheSecond) {
    EXPECT_EQ(openingStepAfter(QStringLiteral("0")).frame, 1);
    EXPECT_TRUE(openingStepAfter(QStringLiteral("0")).playBirdCall);
    EXPECT_EQ(openingStepAfter(QStringLiteral("1")).frame, 0);
    EXPECT_FALSE(openingStepAfter(QStringLiteral("1")).playBirdCall);
    EXPECT_EQ(openingStepAfter(QString()).frame, 1);
}

// The index is zero-padded to two digits under pic/menu with a .bmp suffix, so 5 becomes "05" and
// 21 stays "21".
TEST(MenuRules, FramePathsCarryTwoDigitIndexes) {
    EXPECT_EQ(menuFramePath(QStringLiteral("wt"), 0), QStringLiteral("pic/menu/wt00.bmp"));
    EXPECT_EQ(menuFramePath(QStringLiteral("an"), 5), QStringLiteral("pic/menu/an05.bmp"));
    EXPECT_EQ(menuFramePath(QStringLiteral("an"), 21), QStringLiteral("pic/menu/an21.bmp"));
}

// The three arguments land in BGMON, SEON and QMODE in that order, and the statement always
// targets the KanriKey = 0 row.
TEST(CfgRules, TheStoreStatementCarriesTheThreeBoxValues) {
    EXPECT_EQ(msKanriUpdateSql(0, 1, 1), QStringLiteral("UPDATE T50_KanriMST\n   SET BGMON = 0\n     , SEON = 1\n"
                                                        "     , QMODE = 1\n WHERE KanriKey = 0"));
}

// The result is 1 only when both the usable flag and the stored flag are true. Any false gives 0.
TEST(CfgRules, ABoxIsCheckedOnlyWhenUsableAndItsFlagIsOn) {
    EXPECT_EQ(checkValueFor(true, true), 1);
    EXPECT_EQ(checkValueFor(true, false), 0);
    EXPECT_EQ(checkValueFor(false, true), 0);
    EXPECT_EQ(checkValueFor(false, false), 0);
}

}  // namespace
