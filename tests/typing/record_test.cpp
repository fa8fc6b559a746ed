/*
 * Checks the record kept for one typing run. gzResultComplete fills a typResult's rates, speeds,
 * genre and score from its counters and the run's RunFacts, gsResultInsertSql turns it into an
 * INSERT for T30_成績, and gzResultInit resets it. mzKeyTime and glKeyInterval track the fastest and
 * slowest key intervals on a fake key clock. The store tests seed the table in a temporary program
 * folder, call mbGetExecNumber and mbResultSet, which number the run after the user's highest
 * stored run and insert it or show a message, and read rows back with gbDLookUp.
 */
#include "typing/TypeRecord.h"

#include "core/Database.h"
#include "core/Lookup.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// The counters of the worked example "ab cd" (one character miss, one
// surplus key, one word miss), cleared in 10 seconds.
typResult workedExample() {
    // The expected values below match these counters: 文字正解率 (5 − 1) / (5 + 1) × 100, 単語正解率 (2 − 1)
    // / 2 × 100 = 50, 文字毎秒 5 / 10 = 0.5 and 単語毎分 2 × 60 / 10 = 12.
    typResult r;
    r.入力文字数 = 5;
    r.総単語数 = 2;
    r.入力単語数 = 2;
    r.文字ミス数 = 1;
    r.余分Key = 1;
    r.単語ミス数 = 1;
    r.総時間 = 10;
    r.Clear = kClear;
    r.速いKey = QStringLiteral("c");
    r.遅いKey = QStringLiteral("x");
    return r;
}

// wordEnd and wordClean default to a run that stopped after a finished word with no miss. The date
// is fixed so that the stored date can be compared.
RunFacts factsOf(qint16 user, qint16 mondai, qint16 level, qint16 len, bool wordEnd = true, bool wordClean = true) {
    RunFacts f;
    f.userId = user;
    f.mondai = mondai;
    f.level = level;
    f.mondaiLen = len;
    f.wordEnd = wordEnd;
    f.wordClean = wordClean;
    f.today = QDate(2026, 12, 12);
    return f;
}

TEST(TypingRecord, TheWorkedExampleScoresAsItsStoredValuesShow) {
    typResult r = workedExample();
    // The second argument is the user's highest stored run number, and the record takes one more,
    // 5. 総文字数 comes from the problem length in the facts.
    gzResultComplete(r, 4, factsOf(3, 1, 2, 5));
    EXPECT_EQ(r.回数, 5);
    EXPECT_EQ(r.UserID, 3);
    EXPECT_EQ(r.日付, QDate(2026, 12, 12));
    EXPECT_EQ(r.総文字数, 5);
    // 66.666664f is 4 / 6 × 100 held in a float.
    EXPECT_FLOAT_EQ(r.文字正解率, 66.666664f);
    EXPECT_FLOAT_EQ(r.単語正解率, 50.f);
    EXPECT_FLOAT_EQ(r.文字毎秒, 0.5f);
    EXPECT_FLOAT_EQ(r.単語毎分, 12.f);
    EXPECT_EQ(r.種別, QStringLiteral("単語"));
    EXPECT_EQ(r.Level, 2);
    EXPECT_EQ(r.Score, 210.f);

    // In the SQL text the date sits between # marks, text values in double quotes and Level in
    // brackets. The float accuracy is written as 66.66666 rather than with every digit of the
    // float.
    const QString expected = QStringLiteral(
        "INSERT INTO T30_成績 (\n回数,\nUserID,\n日付,\n総文字数,\n入力文字数,\n総単語数,\n入力単語数,\n"
        "文字ミス数,\n単語ミス数,\n文字正解率,\n単語正解率,\n文字／秒,\n単語／分,\n速いKey,\n遅いKey,\n余分Key,\n"
        "種別,\n総時間,\n[Level],\nClear,\nScore)\nVALUES (\n5,\n3,\n#2026-12-12#,\n5,\n5,\n2,\n2,\n1,\n1,\n"
        "66.66666,\n50,\n0.5,\n12,\n\"c\",\n\"x\",\n1,\n\"単語\",\n10,\n2,\n\"clear\",\n210)");
    EXPECT_EQ(gsResultInsertSql(r), expected);
}

TEST(TypingRecord, RatesSpeedsAndScoreFollowTheCounters) {
    struct Case {
        const char* name;
        qint16 chars, words, charMiss, surplus, wordMiss, seconds;
        bool wordEnd, wordClean;
        qint16 mondai;
        float charRate, wordRate, perSecond, perMinute, score;
        qint16 wordMissAfter;
        const char* genre;
    };
    // The expected rates follow (chars − charMiss) / (chars + surplus) and (words − wordMissAfter)
    // / words, both × 100. An unfinished word is not counted as typed, so 6 words over 60 s give 5
    // a minute. From the cases, mondai 0, 1 and 2 give the genres ﾗﾝﾀﾞﾑ, 単語 and 文章.
    const Case cases[] = {
        // 81 words in two minutes without a miss: Int(10 * (40.5 + 30)).
        {"clean run", 400, 81, 0, 0, 0, 120, true, true, 0, 100, 100, 400.f / 120, 40.5f, 705, 0, "ﾗﾝﾀﾞﾑ"},
        // A time-out inside a clean word: one more word miss, the word not counted as typed.
        {"unfinished clean word", 30, 6, 0, 0, 0, 60, false, true, 2, 100, 5.f / 6 * 100, 0.5f, 5, 291, 1, "文章"},
        // Inside a word whose miss is already counted: no second miss.
        {"unfinished missed word", 30, 6, 1, 0, 1, 60, false, false, 2, 29.f / 30 * 100, 5.f / 6 * 100, 0.5f, 5, 291, 1,
         "文章"},
        // Right after the last letter of a word: neither.
        {"finished word", 30, 6, 0, 0, 0, 60, true, false, 1, 100, 100, 0.5f, 6, 360, 0, "単語"},
        {"no keys judged", 0, 0, 0, 0, 0, 5, true, true, 0, 0, 0, 0, 0, 0, 0, "ﾗﾝﾀﾞﾑ"},
        // Cleared within the first whole second: counted as one second.
        {"zero seconds", 3, 1, 0, 0, 0, 0, true, true, 0, 100, 100, 3, 60, 900, 0, "ﾗﾝﾀﾞﾑ"},
        // Surplus keys lower only the character accuracy.
        {"surplus keys", 10, 2, 2, 10, 1, 60, true, true, 1, 40, 50, 10.f / 60, 2, 160, 1, "単語"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typResult r;
        r.入力文字数 = c.chars;
        r.入力単語数 = c.words;
        r.文字ミス数 = c.charMiss;
        r.余分Key = c.surplus;
        r.単語ミス数 = c.wordMiss;
        r.総時間 = c.seconds;
        gzResultComplete(r, 0, factsOf(1, c.mondai, 1, 500, c.wordEnd, c.wordClean));
        EXPECT_EQ(r.単語ミス数, c.wordMissAfter);
        EXPECT_FLOAT_EQ(r.文字正解率, c.charRate);
        EXPECT_FLOAT_EQ(r.単語正解率, c.wordRate);
        EXPECT_FLOAT_EQ(r.文字毎秒, c.perSecond);
        EXPECT_FLOAT_EQ(r.単語毎分, c.perMinute);
        EXPECT_EQ(r.Score, c.score);
        EXPECT_EQ(r.種別, QString::fromUtf8(c.genre));
        // 総時間 keeps the given seconds, even 0, although the speeds of the zero-seconds case divide
        // by one second: 3 / 1 and 1 × 60 / 1.
        EXPECT_EQ(r.総時間, c.seconds);
    }
}

TEST(TypingRecord, TheResetKeepsClearAndScore) {
    typResult r = workedExample();
    r.Score = 210;
    // Only the counters and texts are reset; 種別 becomes the text "0", and Clear and Score keep
    // their values.
    gzResultInit(r);
    EXPECT_EQ(r.入力文字数, 0);
    EXPECT_EQ(r.速いKey, QString());
    EXPECT_EQ(r.種別, QStringLiteral("0"));
    EXPECT_EQ(r.Clear, kClear);
    EXPECT_EQ(r.Score, 210.f);
}

TEST(TypingRecord, KeyIntervalsKeepTheFirstFastestAndSlowestKey) {
    test::FakePlatform fake;
    // Forgets the last key time, so the first mzKeyTime has no interval.
    resetKeyInterval();
    struct Step {
        char key;
        quint32 atMs;
        const char* fast;
        const char* fastPrev;
        qint32 fastMs;
        const char* slow;
        const char* slowPrev;
        qint32 slowMs;
    };
    // For example, 'd' 100 ms after 'c' beats 200 ms and becomes fastest. 'f', also 400 ms after
    // its previous key, ties 'e' and leaves 'e' slowest.
    const Step steps[] = {
        {'a', 5000, "", "", 0, "", "", 0},          // first key: no interval
        {'b', 5200, "b", "a", 200, "b", "a", 200},  // second key: both extremes
        {'c', 5400, "b", "a", 200, "b", "a", 200},  // a tie keeps the earlier key
        {'d', 5500, "d", "c", 100, "b", "a", 200}, {'e', 5900, "d", "c", 100, "e", "d", 400},
        {'f', 6300, "d", "c", 100, "e", "d", 400},
    };
    typResult r;
    QString prev;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        fake.keyClock.ms = s.atMs;
        // prev carries the previous key between calls, and mzKeyTime replaces it with the key just
        // given.
        mzKeyTime(QString(QChar(s.key)), r, prev);
        EXPECT_EQ(r.速いKey, QString::fromLatin1(s.fast));
        EXPECT_EQ(r.sFastPrev, QString::fromLatin1(s.fastPrev));
        EXPECT_EQ(r.lFastTime, s.fastMs);
        EXPECT_EQ(r.遅いKey, QString::fromLatin1(s.slow));
        EXPECT_EQ(r.sSlowPrev, QString::fromLatin1(s.slowPrev));
        EXPECT_EQ(r.lSlowTime, s.slowMs);
        EXPECT_EQ(prev, QString(QChar(s.key)));
    }
}

TEST(TypingRecord, AZeroFirstIntervalStartsTheExtremesAgainAtTheNextKey) {
    test::FakePlatform fake;
    resetKeyInterval();
    typResult r;
    QString prev;
    fake.keyClock.ms = 100;
    mzKeyTime(QStringLiteral("a"), r, prev);
    // Same clock value as 'a', so the interval is 0 ms. 'c', 30 ms later, then becomes fastest, so
    // the zero interval was not kept as the fastest.
    mzKeyTime(QStringLiteral("b"), r, prev);  // 0 ms
    EXPECT_EQ(r.lSlowTime, 0);
    fake.keyClock.ms = 130;
    mzKeyTime(QStringLiteral("c"), r, prev);
    EXPECT_EQ(r.速いKey, QStringLiteral("c"));
    EXPECT_EQ(r.sFastPrev, QStringLiteral("b"));
    EXPECT_EQ(r.lSlowTime, 30);
}

TEST(TypingRecord, TheKeyClockWrapsWithoutALongInterval) {
    test::FakePlatform fake;
    resetKeyInterval();
    // 16 ms before the 32-bit clock wraps. Unsigned subtraction gives 0x10 − 0xFFFFFFF0 = 0x20,
    // which is 32 ms.
    fake.keyClock.ms = 0xFFFFFFF0u;
    glKeyInterval();
    fake.keyClock.ms = 0x10;
    EXPECT_EQ(glKeyInterval(), 0x20);
}

class TypingRecordStore : public ::testing::Test {
protected:
    // The seeded rows give user 3 the run numbers 1, 4 and 2, and user 7 the number 9.
    test::TempProgramFolder folder{{QStringLiteral(
        "INSERT INTO T30_成績 (回数, UserID, 日付, Clear) VALUES (1, 3, '2026-01-01', 'clear'), "
        "(4, 3, '2026-01-02', 'clear'), (2, 3, '2026-01-03', 'Time Out'), (9, 7, '2026-01-03', 'clear')")}};
    test::FakePlatform fake{folder.path()};

    // Reads one column of one stored row. An invalid QVariant means that no such row exists.
    QVariant stored(qint16 user, qint16 number, const QString& column) {
        QVariant v;
        gbDLookUp(
            QStringLiteral("SELECT %1 FROM T30_成績 WHERE UserID=%2 AND 回数=%3").arg(column).arg(user).arg(number),
            &v);
        return v;
    }
};

TEST_F(TypingRecordStore, TheRunNumberIsOneMoreThanTheUsersHighest) {
    qint16 n = -1;
    // mbGetExecNumber yields the highest stored number: 4 for user 3 and 0 for a user with no
    // rows. mbResultSet then stores the run as one more.
    EXPECT_TRUE(mbGetExecNumber(3, n));
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(mbGetExecNumber(5, n));
    EXPECT_EQ(n, 0);

    typResult r = workedExample();
    ASSERT_TRUE(mbResultSet(r, factsOf(3, 1, 2, 5)));
    EXPECT_EQ(r.回数, 5);
    ASSERT_TRUE(mbResultSet(r, factsOf(5, 0, 1, 5)));
    EXPECT_EQ(r.回数, 1);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(TypingRecordStore, TheStoredRowHoldsTheRecordsValues) {
    typResult r = workedExample();
    r.速いKey = QStringLiteral(" ");
    r.遅いKey = QStringLiteral("\"");
    ASSERT_TRUE(mbResultSet(r, factsOf(3, 1, 2, 5)));
    // A space is stored and kept as "SPACE"; a double quote is stored as itself.
    EXPECT_EQ(r.速いKey, QStringLiteral("SPACE"));
    EXPECT_EQ(stored(3, 5, QStringLiteral("速いKey")).toString(), QStringLiteral("SPACE"));
    EXPECT_EQ(stored(3, 5, QStringLiteral("遅いKey")).toString(), QStringLiteral("\""));
    EXPECT_EQ(stored(3, 5, QStringLiteral("種別")).toString(), QStringLiteral("単語"));
    EXPECT_EQ(stored(3, 5, QStringLiteral("Clear")).toString(), QStringLiteral("clear"));
    EXPECT_EQ(stored(3, 5, QStringLiteral("日付")).toString(), QStringLiteral("2026-12-12"));
    EXPECT_NEAR(stored(3, 5, QStringLiteral("文字正解率")).toDouble(), 66.66666, 1e-9);
    EXPECT_EQ(stored(3, 5, QStringLiteral("Score")).toDouble(), 210.0);
    EXPECT_EQ(stored(3, 5, QStringLiteral("[Level]")).toInt(), 2);
    EXPECT_EQ(stored(3, 5, QStringLiteral("[単語／分]")).toDouble(), 12.0);
}

TEST_F(TypingRecordStore, AFailedInsertLeavesTheRecordAndTheTableAsTheyWere) {
    // The table refuses every new row.
    Connection::open().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T30_成績 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    typResult r = workedExample();
    EXPECT_FALSE(mbResultSet(r, factsOf(3, 1, 2, 5)));
    // After the refused insert, the record's run number and score are still 0, so the values
    // completed for the insert were not kept.
    EXPECT_EQ(r.回数, 0);
    EXPECT_EQ(r.Score, 0.f);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:mbInsertResultData\r\n")));
    EXPECT_FALSE(stored(3, 5, QStringLiteral("回数")).isValid());
}

TEST_F(TypingRecordStore, AnUnreadableRunNumberStopsTheStore) {
    // 70000 is beyond qint16's largest value, 32767, so user 3's highest run number cannot be read
    // and the store stops before inserting.
    Connection::open().execute(QStringLiteral("UPDATE T30_成績 SET 回数 = 70000 WHERE 回数 = 4"));
    typResult r = workedExample();
    EXPECT_FALSE(mbResultSet(r, factsOf(3, 1, 2, 5)));
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in : mbGetExecNumber\r\n")));
    EXPECT_EQ(r.回数, 0);
}

}  // namespace
