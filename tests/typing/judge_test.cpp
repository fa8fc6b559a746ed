/*
 * Exercises the key judging functions on plain values, with no screen. mzInKeyCheck judges one key
 * and updates the position, history code, result counts and two word flags that JudgedRun keeps
 * between calls. The helpers miGetRireki, mbKeyJudge, mbGetWordCnt and mbMissCount are checked one
 * by one. A fake platform records the error messages these functions show for out-of-range input,
 * so the tests can assert their exact text and that correct input shows none.
 */
#include "typing/TypeJudge.h"

#include "support/FakePorts.h"

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// The run state the key event judges against.
struct JudgedRun {
    // pos is the one-based position of the character being attempted; both word flags start true,
    // as at a word boundary before the first key.
    explicit JudgedRun(QString t) : text(std::move(t)) {}
    QString text;
    qint16 pos = 1;
    qint16 rireki = 0;
    typResult result;
    bool wordClean = true;
    bool wordEnd = true;

    void type(QChar key) { mzInKeyCheck(key, text, pos, rireki, result, wordClean, wordEnd); }
    // chars entered, words, char misses, surplus keys, word misses
    std::array<int, 5> counts() const {
        return {result.入力文字数, result.入力単語数, result.文字ミス数, result.余分Key, result.単語ミス数};
    }
};

TEST(TypingJudge, TheWorkedExampleCountsEveryKeyAsTheTableShows) {
    test::FakePlatform fake;
    struct Step {
        char key;
        qint16 code;
        qint16 posAfter;
        std::array<int, 5> counts;
    };
    // Trace on "ab cd": 'a' is right; 'x' misses 'b' with code 2, a character and a word miss; 'y'
    // misses again with code 3, only a surplus key; 'b' is right after a miss with code 1; the
    // space and then 'c' raise the character and word counts.
    const Step steps[] = {
        {'a', 0, 2, {1, 1, 0, 0, 0}}, {'x', 2, 2, {2, 1, 1, 0, 1}}, {'y', 3, 2, {2, 1, 1, 1, 1}},
        {'b', 1, 3, {2, 1, 1, 1, 1}}, {' ', 0, 4, {3, 1, 1, 1, 1}}, {'c', 0, 5, {4, 2, 1, 1, 1}},
        {'d', 0, 6, {5, 2, 1, 1, 1}},
    };
    JudgedRun run{QStringLiteral("ab cd")};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(1, s.key));
        run.type(QChar(s.key));
        EXPECT_EQ(run.rireki, s.code);
        EXPECT_EQ(run.pos, s.posAfter);
        EXPECT_EQ(run.counts(), s.counts);
    }
    EXPECT_TRUE(run.wordEnd);
    EXPECT_TRUE(run.wordClean);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST(TypingJudge, TheHistoryCodeFollowsThisKeyAndThePreviousOne) {
    test::FakePlatform fake;
    struct Case {
        qint16 previous, result, expected;
    };
    // The code is twice this key's result plus one when the previous code was 2 or 3: 0 right
    // after right, 1 right after a miss, 2 a first miss, 3 a repeated miss.
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {0, 1, 2}, {1, 1, 2}, {2, 1, 3}, {3, 1, 3}};
    for (const auto& c : cases) EXPECT_EQ(miGetRireki(c.previous, c.result), c.expected) << c.previous << c.result;
    EXPECT_TRUE(fake.messages.shown.isEmpty());

    // A previous code above 3 or a result above 1 returns 0 and shows a message naming the value.
    EXPECT_EQ(miGetRireki(4, 0), 0);
    EXPECT_EQ(miGetRireki(0, 2), 0);
    ASSERT_EQ(fake.messages.shown.size(), 2);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("Error in:miGetRireki\r\nviRireki=4"));
    EXPECT_EQ(fake.messages.shown[1].prompt, QStringLiteral("Error in:miGetRireki\r\nviResult=2"));
}

TEST(TypingJudge, KeysAreComparedExactlyWithoutFoldingCaseOrWidth) {
    test::FakePlatform fake;
    struct Case {
        QString expected;
        QChar key;
        qint16 result;
    };
    // The result is 0 on an exact match and 1 otherwise: 'A' is not 'a', '!' is not '1' and a
    // fullwidth 'a' is not 'a'; r starts at 9 to prove it is always written.
    const Case cases[] = {
        {QStringLiteral("a"), u'a', 0},  {QStringLiteral("a"), u'A', 1},   {QStringLiteral("A"), u'a', 1},
        {QStringLiteral(" "), u' ', 0},  {QStringLiteral("1"), u'!', 1},   {QStringLiteral("a"), QChar(0xFF41), 1},
        {QStringLiteral("\""), u'"', 0}, {QStringLiteral("\\"), u'\\', 0},
    };
    for (const auto& c : cases) {
        qint16 r = 9;
        EXPECT_TRUE(mbKeyJudge(c.expected, c.key, r));
        EXPECT_EQ(r, c.result) << c.expected.toStdString();
    }
}

TEST(TypingJudge, WordMissesAreCountedOncePerWordAndNeverOnASpace) {
    test::FakePlatform fake;
    // Two misses in "abc", a miss on the space, a miss in "de".
    JudgedRun run{QStringLiteral("abc de")};
    // 'x' misses 'b' (the word's one word miss), 'x' misses 'c' (none more), '-' misses the space
    // (character miss only), then 'x' misses 'd' (the second word miss); pos ends at 7, one past
    // the six characters.
    for (QChar k : QStringLiteral("axbxc- xde")) run.type(k);
    EXPECT_EQ(run.pos, 7);
    // chars entered 6, words 2, char misses 4 (b, c, space, d), surplus 0,
    // word misses 2 (abc and de; the space adds none).
    EXPECT_EQ(run.counts(), (std::array<int, 5>{6, 2, 4, 0, 2}));
}

TEST(TypingJudge, AWordBeginsAtItsFirstJudgedKeyRightOrWrong) {
    test::FakePlatform fake;
    JudgedRun run{QStringLiteral("ab cd")};
    run.type(u'x');  // the first key of the run, wrong
    EXPECT_EQ(run.rireki, 2);
    EXPECT_EQ(run.result.入力単語数, 1);
    EXPECT_FALSE(run.wordEnd);
    EXPECT_FALSE(run.wordClean);
    run.type(u'a');
    run.type(u'b');  // the last letter of the word typed right
    EXPECT_TRUE(run.wordEnd);
    EXPECT_FALSE(run.wordClean);  // still inside the word until the space
    run.type(u' ');
    EXPECT_TRUE(run.wordClean);
    EXPECT_EQ(run.result.入力単語数, 1);  // spaces belong to no word
}

TEST(TypingJudge, CharactersEnteredIsThePositionOfTheCharacterBeingAttempted) {
    test::FakePlatform fake;
    JudgedRun run{QStringLiteral("abc")};
    run.type(u'a');
    EXPECT_EQ(run.result.入力文字数, 1);
    run.type(u'z');  // wrong on b: one more than typed right
    EXPECT_EQ(run.result.入力文字数, 2);
    EXPECT_EQ(run.pos, 2);
}

TEST(TypingJudge, AKeyPastTheEndOfTheTextLeavesNoTrace) {
    test::FakePlatform fake;
    JudgedRun run{QStringLiteral("ab")};
    run.type(u'a');
    run.type(u'b');
    const typResult before = run.result;
    run.type(u'c');
    // The position does not move, the history code is reset to 0, the counts are unchanged and one
    // message is shown.
    EXPECT_EQ(run.pos, 3);
    EXPECT_EQ(run.rireki, 0);
    EXPECT_EQ(run.result.入力文字数, before.入力文字数);
    EXPECT_EQ(run.result.入力単語数, before.入力単語数);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("Error in:mzInKeyCheck lsChar=空文字"));

    qint16 words = 0;
    bool wordEnd = true;
    // An empty character makes mbGetWordCnt return false with its own message.
    EXPECT_FALSE(mbGetWordCnt(QStringLiteral("ab"), QString(), 3, 0, words, wordEnd));
    EXPECT_EQ(fake.messages.shown.last().prompt, QStringLiteral("Error in:mbGetWordCnt vsChar=空文字"));
}

TEST(TypingJudge, MissCountingByCode) {
    test::FakePlatform fake;
    struct Case {
        const char* ch;
        qint16 code;
        bool cleanBefore;
        bool cleanAfter;
        std::array<int, 3> counts;  // char misses, word misses, surplus
    };
    // Codes 0 and 1 add nothing; a space always leaves the word clean; code 2 adds a character
    // miss, and a word miss only when the word was clean; code 3 adds a surplus key.
    const Case cases[] = {
        {"a", 0, false, false, {0, 0, 0}}, {" ", 0, false, true, {0, 0, 0}},  {" ", 1, false, true, {0, 0, 0}},
        {"a", 2, true, false, {1, 1, 0}},  {"a", 2, false, false, {1, 0, 0}}, {" ", 2, true, true, {1, 0, 0}},
        {"a", 3, false, false, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ch) + std::to_string(c.code));
        bool clean = c.cleanBefore;
        qint16 cm = 0, wm = 0, sk = 0;
        EXPECT_TRUE(mbMissCount(QString::fromLatin1(c.ch), c.code, clean, cm, wm, sk));
        EXPECT_EQ(clean, c.cleanAfter);
        EXPECT_EQ((std::array<int, 3>{cm, wm, sk}), c.counts);
    }
    bool clean = true;
    qint16 cm = 0, wm = 0, sk = 0;
    // A code outside 0 to 3 returns false, and the message it shows names mzInKeyCheck.
    EXPECT_FALSE(mbMissCount(QStringLiteral("a"), 5, clean, cm, wm, sk));
    EXPECT_EQ(fake.messages.shown.last().prompt, QStringLiteral("Error in:mzInKeyCheck riRireki=5"));
}

}  // namespace
