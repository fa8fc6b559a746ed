/*
 * Tests the problem sources: random letter groups (mbRandom), words (mbTango), sentences
 * (mbBunsho), the time limit (mbGetLimitTime), and the dispatcher mbMondaiFetch, plus the level
 * window those sources draw from. Each test builds a Program from SQL statements, sets giMondai
 * and giLevel, and queues random values on the fake platform. drawFor produces the value that
 * picks a given number in a range, and by the tests' comments an empty queue yields 0.5. On
 * failure each source returns false, leaves its output untouched and shows one message box, which
 * the fake records.
 */
#include "core/GlobalState.h"
#include "problems/ProblemFixtures.h"
#include "problems/ProblemSources.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quenor;
using test::drawFor;
using test::Program;
using test::ranked;
using test::rankedRows;

namespace {

// A sentinel placed in the output beforehand, so a failing call can be seen to leave it unchanged.
const QString kKeep = QStringLiteral("(unchanged)");

// Level 1 pool is 'asdf', level 2 a single character, level 3 empty, level 4 missing, and levels 5
// and 6 'abc1'.
QStringList pools() {
    return {
        QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (1, 'asdf')"),
        QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (2, 'x')"),
        QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (3, '')"),
        QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (5, 'abc1')"),
        QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (6, 'abc1')"),
    };
}

// Empty when no box was shown, so a comparison fails readably instead of indexing an empty list.
QString lastBox(const test::FakePlatform& fake) {
    return fake.messages.shown.isEmpty() ? QString() : fake.messages.shown.last().prompt;
}

// ---- random letter groups -------------------------------------------------

TEST(RandomGroups, TheTimedGenreMakesSeventyFiveGroupsAndTheLessonThirty) {
    Program p(pools());
    std::mt19937 gen(7);
    // The timed genre makes 75 groups of 1 to 8 letters and the lesson makes 30, all from the
    // level 1 pool 'asdf'.
    for (const auto& [genre, groups] : {std::pair{MondaiRandom, 75}, std::pair{MondaiLesson, 30}}) {
        giMondai = genre;
        giLevel = 1;
        test::feedUniform(p.fake.random, gen, 2000);
        QString text;
        ASSERT_TRUE(mbRandom(text));
        const QStringList parts = text.split(u' ');
        EXPECT_EQ(parts.size(), groups);
        EXPECT_EQ(text.count(u' '), groups - 1);
        for (const QString& group : parts) {
            EXPECT_GE(group.size(), 1);
            EXPECT_LE(group.size(), 8);
            for (const QChar c : group) EXPECT_TRUE(QStringLiteral("asdf").contains(c)) << text.toStdString();
        }
        // Leftover draws are dropped so the lesson round uses only its own values.
        p.fake.random.values.clear();
    }
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

TEST(RandomGroups, EachGroupDrawsItsLengthThenEachCharacterFromThePool) {
    Program p(pools());
    giMondai = MondaiRandom;
    giLevel = 1;
    // Group 1: length 3, positions 4 1 2; group 2: length 1, position 3;
    // afterwards the fallback 0.5 gives length 5 at position 3.
    p.fake.random.values = {drawFor(3, 1, 8), drawFor(4, 1, 4), drawFor(1, 1, 4),
                            drawFor(2, 1, 4), drawFor(1, 1, 8), drawFor(3, 1, 4)};
    QString text;
    ASSERT_TRUE(mbRandom(text));
    // Positions 4, 1, 2 of 'asdf' give "fas" and position 3 gives "d". The 0.5 fallback then gives
    // "ddddd" for the remaining 73 groups, 75 in all.
    EXPECT_EQ(text, QStringLiteral("fas d") + QStringLiteral(" ddddd").repeated(73));
}

// The pool is 'abc1'. Lengths 2, 2 with positions 1 2 and 4 1 give "ab" and "1a", and the fallback
// adds "ccccc". At level 6 only a group's first character is raised, and a digit stays as it is.
TEST(RandomGroups, AboveLevelFiveOnlyTheFirstCharacterOfAGroupIsUpperCase) {
    struct Case {
        qint16 level;
        QString start;
    };
    // Groups: "ab", "1a", then "ccccc" from the fallback draws.
    const Case cases[] = {
        {5, QStringLiteral("ab 1a ccccc ccccc")},
        {6, QStringLiteral("Ab 1a Ccccc Ccccc")},
    };
    for (const Case& c : cases) {
        Program p(pools());
        giMondai = MondaiLesson;
        giLevel = c.level;
        p.fake.random.values = {drawFor(2, 1, 8), drawFor(1, 1, 4), drawFor(2, 1, 4),
                                drawFor(2, 1, 8), drawFor(4, 1, 4), drawFor(1, 1, 4)};
        QString text;
        ASSERT_TRUE(mbRandom(text));
        EXPECT_TRUE(text.startsWith(c.start)) << text.toStdString();
    }
}

// All 2000 draws are fed once, and level 3 uses what level 2 left. The empty level 3 pool makes 75
// empty groups, which leaves 74 spaces.
TEST(RandomGroups, AOneCharacterPoolRepeatsItAndAnEmptyPoolLeavesOnlyTheSpaces) {
    Program p(pools());
    giMondai = MondaiRandom;
    std::mt19937 gen(3);
    test::feedUniform(p.fake.random, gen, 2000);
    giLevel = 2;
    QString text;
    ASSERT_TRUE(mbRandom(text));
    EXPECT_EQ(text.split(u' ').size(), 75);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^x{1,8}( x{1,8}){74}$")).match(text).hasMatch());
    giLevel = 3;
    ASSERT_TRUE(mbRandom(text));
    EXPECT_EQ(text, QString(74, u' '));
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

// There is no level 4 row, so the call fails with one critical box titled エラー.
TEST(RandomGroups, AMissingPoolIsReportedAndLeavesTheTextAlone) {
    Program p(pools());
    giMondai = MondaiRandom;
    giLevel = 4;
    QString text = kKeep;
    EXPECT_FALSE(mbRandom(text));
    EXPECT_EQ(text, kKeep);
    ASSERT_EQ(p.fake.messages.shown.size(), 1);
    EXPECT_EQ(p.fake.messages.shown[0].prompt,
              QStringLiteral("Error in:mbRandom\r\nデータが登録されていないかデータベースが異常です。"));
    EXPECT_EQ(p.fake.messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(p.fake.messages.shown[0].title, QStringLiteral("エラー"));
}

// ---- level window ---------------------------------------------------------

TEST(LevelWindow, EachLevelTakesItsTenthWidenedByHalfATenthOnEachSide) {
    // The cases fit start = n·(level−1)/10 − n/20, clamped at 0, and take = n/10 + 2·(n/20), less
    // whatever the clamp cut off. For 1847 rows at level 10: 1662 − 92 = 1570, and 184 + 184 =
    // 368. At level 1 of 100 rows the start would be −5, so it clamps to 0 and take drops to 15.
    struct Case {
        qint32 n;
        qint16 level;
        qint32 start;
        qint32 take;
    };
    const Case cases[] = {
        {100, 1, 0, 15}, {100, 2, 5, 20},   {100, 5, 35, 20},      {100, 10, 85, 20}, {15, 1, 0, 1}, {15, 2, 1, 1},
        {15, 10, 13, 1}, {1847, 1, 0, 276}, {1847, 10, 1570, 368}, {9, 1, 0, 0},      {9, 10, 8, 0}, {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const LevelWindow w = levelWindow(c.n, c.level);
        EXPECT_EQ(w.start, c.start) << c.n << " rows, level " << c.level;
        EXPECT_EQ(w.take, c.take) << c.n << " rows, level " << c.level;
    }
}

// Level 10 of 100 asks for rows 85 to 104, and windowRows stops at row 99, giving 15. Nine rows
// give a take of 0 and so nothing.
TEST(LevelWindow, TheWindowStopsAtTheEndOfTheList) {
    QStringList rows;
    for (int i = 0; i < 100; ++i) rows << QString::number(i);
    const QStringList top = windowRows(rows, levelWindow(100, 10));
    ASSERT_EQ(top.size(), 15);
    EXPECT_EQ(top.first(), QStringLiteral("85"));
    EXPECT_EQ(top.last(), QStringLiteral("99"));
    EXPECT_TRUE(windowRows(rows.mid(0, 9), levelWindow(9, 3)).isEmpty());
}

// ---- words ----------------------------------------------------------------

TEST(Words, SeventyFiveWordsComeFromTheLevelsWindowOfTheDifficultyOrder) {
    struct Case {
        qint16 level;
        int first;
        int last;
    };
    // These are the level windows of 100 rows: level 2 starts at 5 and takes 20, so rows 5 to 24.
    const Case cases[] = {{1, 0, 14}, {2, 5, 24}, {5, 35, 54}, {10, 85, 99}};
    Program p(rankedRows(QStringLiteral("T11_WORD"), 100, QStringLiteral("w")));
    giMondai = MondaiWord;
    for (const Case& c : cases) {
        giLevel = c.level;
        // Both draws lowest, then both highest; the rest fall back to 0.5.
        p.fake.random.values = {0.0f, 0.0f, 0.99999f, 0.99999f};
        QString text;
        ASSERT_TRUE(mbTango(text));
        const QStringList words = text.split(u' ');
        ASSERT_EQ(words.size(), 75);
        EXPECT_EQ(words[0], ranked(QStringLiteral("w"), c.first));
        EXPECT_EQ(words[1], ranked(QStringLiteral("w"), c.last));
        for (const QString& w : words) {
            // Ranked names are "w" plus the rank, so the digits after the prefix give the row.
            const int rank = w.mid(1).toInt();
            EXPECT_GE(rank, c.first);
            EXPECT_LE(rank, c.last);
        }
    }
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

TEST(Words, WithFifteenWordsEveryLevelRepeatsOneWord) {
    Program p(rankedRows(QStringLiteral("T11_WORD"), 15, QStringLiteral("w")));
    giMondai = MondaiWord;
    // With 15 rows each window holds one row, starting at 15·(level−1)/10: 0, 1, 3, 4, 6, 7, 9,
    // 10, 12, 13.
    const int onlyRow[] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13};
    for (qint16 level = 1; level <= 10; ++level) {
        giLevel = level;
        QString text;
        ASSERT_TRUE(mbTango(text));
        // The single word repeated 75 times with spaces, the trailing space chopped.
        EXPECT_EQ(text, (ranked(QStringLiteral("w"), onlyRow[level - 1]) + u' ').repeated(75).chopped(1));
    }
}

TEST(Words, EveryFailureIsReportedWithTheScreenAndFunctionAndLeavesTheTextAlone) {
    struct Case {
        const char* what;
        QStringList statements;
        qint16 level;
        QString report;
    };
    // Nine words leave an empty window, no rows fail the word fetch, a dropped table fails the
    // count, and a Null word fails the conversion. Each report names frmType and mbTango with an
    // error number.
    const Case cases[] = {
        {"fewer than ten words leave an empty window", rankedRows(QStringLiteral("T11_WORD"), 9, QStringLiteral("w")),
         1, QStringLiteral("frmType mbTango\r\nErr : 9 インデックスが有効範囲にありません。")},
        {"no words at all", {}, 1, QStringLiteral("frmType mbTango\r\nErr : 2000 単語の取得に失敗しました。")},
        {"the count fails",
         {QStringLiteral("DROP TABLE T11_WORD")},
         1,
         QStringLiteral("frmType mbTango\r\nErr : 2000 単語問題の登録数の取得に失敗しました。")},
        {"a word is Null",
         rankedRows(QStringLiteral("T11_WORD"), 20, QStringLiteral("w")) +
             QStringList{QStringLiteral("UPDATE T11_WORD SET 問題 = NULL")},
         1, QStringLiteral("frmType mbTango\r\nErr : 94 Null の使い方が不正です。")},
    };
    for (const Case& c : cases) {
        Program p(c.statements);
        giMondai = MondaiWord;
        giLevel = c.level;
        QString text = kKeep;
        EXPECT_FALSE(mbTango(text)) << c.what;
        EXPECT_EQ(text, kKeep) << c.what;
        EXPECT_EQ(lastBox(p.fake), c.report) << c.what;
        EXPECT_EQ(p.fake.messages.shown.last().title, QStringLiteral("エラー"));
    }
}

// ---- sentences ------------------------------------------------------------

QStringList fragments(int first, int second, int third) {
    // Three fragment lists, one for each of classes 1, 2 and 3, with the prefixes a, b and c.
    return rankedRows(QStringLiteral("T12_STORY"), first, QStringLiteral("a"), 1) +
           rankedRows(QStringLiteral("T12_STORY"), second, QStringLiteral("b"), 2) +
           rankedRows(QStringLiteral("T12_STORY"), third, QStringLiteral("c"), 3);
}

TEST(Sentences, EighteenSentencesEachWithOneParticleOfEachKindInOrder) {
    Program p(fragments(100, 100, 100));
    giMondai = MondaiText;
    giLevel = 4;
    std::mt19937 gen(11);
    test::feedUniform(p.fake.random, gen, 500);
    QString text;
    ASSERT_TRUE(mbBunsho(text));
    // A sentence is an a-fragment, ha or ga, a b-fragment, de or ni, then a c-fragment, and 18 of
    // them are joined by spaces.
    const QString sentence = QStringLiteral("a\\d+ (?:ha|ga) b\\d+ (?:de|ni) c\\d+");
    EXPECT_TRUE(QRegularExpression(u'^' + sentence + QStringLiteral("(?: ") + sentence + QStringLiteral("){17}$"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    // Level 4 of 100 fragments: rows 25 to 44 of each list.
    for (const QString& item : text.split(u' ')) {
        // Four-character items are fragments (prefix plus three digits); the two-letter particles
        // are skipped. At level 4 of 100 the window is 30 − 5 = 25 to 44.
        if (item.size() != 4) continue;
        EXPECT_GE(item.mid(1).toInt(), 25);
        EXPECT_LE(item.mid(1).toInt(), 44);
    }
}

TEST(Sentences, DrawsPickParticlePickParticlePickInThatOrder) {
    Program p(fragments(100, 100, 100));
    giMondai = MondaiText;
    giLevel = 1;  // rows 0 to 14 of each list
    // A low draw picks ha or de and a high draw picks ga or ni; the second sentence's values give
    // a000 ha b000 ni c000.
    p.fake.random.values = {0.0f,
                            0.0f,  // first fragment: row 0
                            0.9f,  // " ga "
                            0.99999f,
                            0.99999f,  // second fragment: row 14
                            0.1f,      // " de "
                            drawFor(3, 0, 14),
                            drawFor(6, 0, 14),  // third: (3 + 6) / 2 = row 4
                            0.0f,
                            0.0f,
                            0.1f,
                            0.0f,
                            0.0f,
                            0.9f,
                            0.0f,
                            0.0f};
    QString text;
    ASSERT_TRUE(mbBunsho(text));
    EXPECT_TRUE(text.startsWith(QStringLiteral("a000 ga b014 de c004 a000 ha b000 ni c000 "))) << text.toStdString();
}

TEST(Sentences, EveryFailureIsReportedWithTheScreenAndFunctionAndLeavesTheTextAlone) {
    struct Case {
        const char* what;
        QStringList statements;
        QString report;
    };
    // The first slot has rows, so the failure comes at the slot named in each case, and the output
    // must still be unchanged.
    const Case cases[] = {
        {"no fragment for the second slot", fragments(30, 0, 30),
         QStringLiteral("frmType mbBunsho\r\nErr : 2000 単語の取得に失敗しました。")},
        {"fewer than ten fragments for the third slot", fragments(30, 30, 9),
         QStringLiteral("frmType mbBunsho\r\nErr : 9 インデックスが有効範囲にありません。")},
        {"the count fails",
         {QStringLiteral("DROP TABLE T12_STORY")},
         QStringLiteral("frmType mbBunsho\r\nErr : 2000 単語の登録数の取得に失敗しました。")},
    };
    for (const Case& c : cases) {
        Program p(c.statements);
        giMondai = MondaiText;
        giLevel = 1;
        QString text = kKeep;
        EXPECT_FALSE(mbBunsho(text)) << c.what;
        EXPECT_EQ(text, kKeep) << c.what;
        EXPECT_EQ(lastBox(p.fake), c.report) << c.what;
    }
}

// ---- time limit -----------------------------------------------------------

QStringList limits() {
    // 時間 works as milliseconds per character: 500 for genre 0 level 1, 333 for level 2, 1000 for
    // genre 1 level 3 and 2000 for genre 2 level 10.
    return {
        QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (0, 1, 500)"),
        QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (0, 2, 333)"),
        QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (1, 3, 1000)"),
        QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (2, 10, 2000)"),
    };
}

TEST(TimeLimit, LengthTimesTheAllowanceInWholeSecondsTruncated) {
    struct Case {
        qint16 genre;
        qint16 level;
        qint16 length;
        qint16 seconds;
    };
    // 401 × 333 = 133533 ms, truncated to 133 s. 2 × 333 = 666 ms gives 0, and 16383 × 2000 ms
    // gives 32766 s, still within 16 bits.
    const Case cases[] = {
        {0, 1, 400, 200}, {0, 2, 401, 133}, {0, 2, 2, 0}, {1, 3, 7, 7}, {2, 10, 16383, 32766},
    };
    Program p(limits());
    for (const Case& c : cases) {
        giMondai = c.genre;
        giLevel = c.level;
        qint16 limit = -1;
        EXPECT_TRUE(mbGetLimitTime(c.length, limit));
        EXPECT_EQ(limit, c.seconds) << c.length << " characters";
    }
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

TEST(TimeLimit, AMissingRowOrALimitBeyondSixteenBitsIsReportedAndLeavesTheLimitAlone) {
    struct Case {
        qint16 genre;
        qint16 level;
        qint16 length;
        QString report;
    };
    // Genre 1 has no level 1 row. 16384 × 2 s = 32768 exceeds the qint16 maximum of 32767, so that
    // case reports an overflow.
    const Case cases[] = {
        {1, 1, 100, QStringLiteral("Error in : mbGetLimitTime\r\nデータベースが異常です。")},
        {2, 10, 16384, QStringLiteral("Error in : mbGetLimitTime\r\nオーバーフローしました。")},
    };
    Program p(limits());
    for (const Case& c : cases) {
        p.fake.messages.shown.clear();
        giMondai = c.genre;
        giLevel = c.level;
        qint16 limit = 77;
        EXPECT_FALSE(mbGetLimitTime(c.length, limit));
        EXPECT_EQ(limit, 77);
        ASSERT_EQ(p.fake.messages.shown.size(), 1);
        EXPECT_EQ(p.fake.messages.shown[0].prompt, c.report);
    }
}

// The table is dropped, yet the lesson succeeds and leaves the limit at 77, which shows it never
// reads the table.
TEST(TimeLimit, TheLessonGenreNeverReadsTheTable) {
    Program p({QStringLiteral("DROP TABLE T40_タイムアウト")});
    giMondai = MondaiLesson;
    giLevel = 1;
    qint16 limit = 77;
    EXPECT_TRUE(mbGetLimitTime(400, limit));
    EXPECT_EQ(limit, 77);
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

// ---- choosing the source --------------------------------------------------

TEST(MondaiFetch, EachGenreUsesItsSourceAndAnUnknownGenreFetchesNothing) {
    // Twenty words and twenty fragments per class give one-row windows at level 1, enough for
    // every source to succeed.
    Program p(pools() + rankedRows(QStringLiteral("T11_WORD"), 20, QStringLiteral("w")) + fragments(20, 20, 20));
    giLevel = 1;
    struct Case {
        qint16 genre;
        QString pattern;
    };
    const Case cases[] = {
        {MondaiRandom, QStringLiteral("^[asdf]+( [asdf]+){74}$")},
        {MondaiWord, QStringLiteral("^w\\d+( w\\d+){74}$")},
        {MondaiText, QStringLiteral("^a\\d+ (ha|ga) b\\d+ (de|ni) c\\d+( a\\d+ (ha|ga) b\\d+ (de|ni) c\\d+){17}$")},
        {MondaiLesson, QStringLiteral("^[asdf]+( [asdf]+){29}$")},
    };
    for (const Case& c : cases) {
        giMondai = c.genre;
        QString text;
        ASSERT_TRUE(mbMondaiFetch(text)) << c.genre;
        EXPECT_TRUE(QRegularExpression(c.pattern).match(text).hasMatch()) << text.toStdString();
    }
    // Genre 4 has no source: the call returns false, shows no box and leaves the text alone.
    giMondai = 4;
    QString text = kKeep;
    EXPECT_FALSE(mbMondaiFetch(text));
    EXPECT_EQ(text, kKeep);
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

}  // namespace
