#include "core/KeyRecords.h"
#include "core/KeyTally.h"
#include "typing/TypeRecord.h"

#include "core/Database.h"
#include "core/Lookup.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quenor;

namespace {

struct Judged {
    QChar expected;
    qint16 code;
    QChar typed;
    std::optional<qint32> interval;
};

KeyTally tallyOf(std::initializer_list<Judged> keys) {
    KeyTally t;
    for (const Judged& k : keys) t.countKey(k.expected, k.code, k.typed, k.interval);
    return t;
}

void expectCount(const KeyTally& t, QChar key, qint64 expected, qint64 misses, qint64 sum, qint64 count) {
    SCOPED_TRACE(QString(key).toStdString());
    const KeyCount c = t.of(key);
    EXPECT_EQ(c.expected, expected);
    EXPECT_EQ(c.misses, misses);
    EXPECT_EQ(c.intervalSum, sum);
    EXPECT_EQ(c.intervalCount, count);
}

TEST(KeyTally, AMissCountsOnceForTheExpectedCharacterAndIntervalsForTheTypedKey) {
    // "ab cd" typed a, x, y, b, space, c, d: the history codes of the judging.
    const KeyTally t = tallyOf({{u'a', 0, u'a', std::nullopt},
                                {u'b', 2, u'x', 120},
                                {u'b', 3, u'y', 80},
                                {u'b', 1, u'b', 300},
                                {u' ', 0, u' ', 90},
                                {u'c', 0, u'c', 110},
                                {u'd', 0, u'd', 100}});
    expectCount(t, u'a', 1, 0, 0, 0);  // the first key has no interval
    expectCount(t, u'b', 1, 1, 300, 1);
    expectCount(t, u'x', 0, 0, 120, 1);
    expectCount(t, u'y', 0, 0, 80, 1);
    expectCount(t, u' ', 1, 0, 90, 1);
    expectCount(t, u'd', 1, 0, 100, 1);
    EXPECT_EQ(t.keys().size(), 7u);
    EXPECT_DOUBLE_EQ(*t.of(u'b').missRate(), 1.0);
    EXPECT_DOUBLE_EQ(*t.of(u'b').meanInterval(), 300.0);
    EXPECT_FALSE(t.of(u'x').missRate());  // never expected
    EXPECT_FALSE(t.of(u'a').meanInterval());
}

TEST(KeyTally, TheMostMissedKeysComeFirstAndEqualCountsKeepTheCharacterOrder) {
    KeyTally t;
    t.add(u'k', {10, 1, 0, 0});
    t.add(u'f', {10, 3, 0, 0});
    t.add(u'j', {10, 3, 0, 0});
    t.add(u'a', {10, 0, 0, 0});
    t.add(u';', {10, 2, 0, 0});
    EXPECT_EQ(test::asVector(mostMissedKeys(t, 3)), (std::vector<QChar>{u'f', u'j', u';'}));
    // Keys without a miss never appear, however short the list.
    EXPECT_EQ(test::asVector(mostMissedKeys(t, 10)), (std::vector<QChar>{u'f', u'j', u';', u'k'}));
    EXPECT_TRUE(mostMissedKeys(KeyTally{}, 3).isEmpty());
}

class KeyRecordStore : public ::testing::Test {
protected:
    test::TempProgramFolder folder{
        {QStringLiteral("INSERT INTO T30_成績 (回数, UserID, 日付, Clear) VALUES (1, 3, '2026-01-01', 'clear')")}};
    test::FakePlatform fake{folder.path()};

    static typResult cleared() {
        typResult r;
        r.入力文字数 = 5;
        r.入力単語数 = 2;
        r.総時間 = 10;
        r.Clear = kClear;
        return r;
    }
    static RunFacts facts(qint16 user) {
        RunFacts f;
        f.userId = user;
        f.mondai = 1;
        f.level = 2;
        f.mondaiLen = 5;
        f.today = QDate(2026, 12, 12);
        return f;
    }
    qint32 count(const QString& sql) {
        qint32 n = -1;
        gbDLookUp(sql, &n);
        return n;
    }
    qint32 resultRows() { return count(QStringLiteral("SELECT COUNT(*) FROM T30_成績")); }
    qint32 keyRows() { return count(QStringLiteral("SELECT COUNT(*) FROM T31_キー成績")); }
    void refuse(const QString& table, const QString& event = QStringLiteral("INSERT")) {
        Connection::open().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %2 ON %1 "
                                                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                       .arg(table, event));
    }
    // Every row the query returns, its fields joined by "|".
    QStringList rowsOf(const QString& sql) {
        Connection db = Connection::open();
        QStringList out;
        for (Recordset rs = db.openRecordset(sql); !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) row << rs.field(i).toString();
            out << row.join(u'|');
        }
        return out;
    }
    // The totals the database keeps per user and key, and the sums over the
    // rows they must equal.
    QStringList keptTotals() {
        return rowsOf(
            QStringLiteral("SELECT UserID, キー, 行数, 出題数, ミス数, 間隔合計, 間隔数 FROM T32_キー累計 "
                           "ORDER BY UserID, キー"));
    }
    QStringList summedRows() {
        return rowsOf(
            QStringLiteral("SELECT UserID, キー, COUNT(*), SUM(出題数), SUM(ミス数), SUM(間隔合計), SUM(間隔数) "
                           "FROM T31_キー成績 GROUP BY UserID, キー ORDER BY UserID, キー"));
    }
    QStringList everythingStored() {
        return rowsOf(QStringLiteral("SELECT * FROM T30_成績 ORDER BY UserID, 回数")) +
               rowsOf(QStringLiteral("SELECT * FROM T31_キー成績 ORDER BY UserID, 順番, キー")) + keptTotals();
    }
};

TEST_F(KeyRecordStore, ARunIsStoredWithItsKeysUnderItsRunNumber) {
    const KeyTally keys = tallyOf({{u'a', 2, u's', std::nullopt}, {u'a', 1, u'a', 250}, {u'\'', 0, u'\'', 90}});
    typResult r = cleared();
    ASSERT_TRUE(mbResultSet(r, facts(3), &keys));
    EXPECT_EQ(r.回数, 2);
    const KeyTally back = readRunKeys(3, 2);
    expectCount(back, u'a', 1, 1, 250, 1);
    expectCount(back, u'\'', 1, 0, 90, 1);  // a quote is stored as itself
    expectCount(back, u's', 0, 0, 0, 0);
    EXPECT_EQ(back.keys().size(), 2u);         // 's' had neither an expectation nor an interval
    EXPECT_TRUE(readRunKeys(3, 1).isEmpty());  // an older run simply has no rows
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(KeyRecordStore, AFailingInsertOfEitherTableStoresNeither) {
    const KeyTally keys = tallyOf({{u'a', 0, u'a', std::nullopt}, {u'b', 0, u'b', 100}});
    for (const QString& table : {QStringLiteral("T31_キー成績"), QStringLiteral("T30_成績")}) {
        SCOPED_TRACE(table.toStdString());
        refuse(table);
        typResult r = cleared();
        EXPECT_FALSE(mbResultSet(r, facts(3), &keys));
        EXPECT_EQ(r.回数, 0);  // the record is left as it was
        EXPECT_EQ(resultRows(), 1);
        EXPECT_EQ(keyRows(), 0);
        ASSERT_EQ(fake.messages.shown.size(), 1);
        EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:mbInsertResultData\r\n")));
        EXPECT_TRUE(fake.messages.shown[0].prompt.contains(QStringLiteral("disk full")));
        fake.messages.shown.clear();
        Connection::open().execute(QStringLiteral("DROP TRIGGER refuse"));
    }
}

TEST_F(KeyRecordStore, PracticesAreNumberedBelowZeroAndStoreNoResultRow) {
    const KeyTally keys = tallyOf({{u'f', 2, u'g', std::nullopt}, {u'f', 1, u'f', 400}});
    ASSERT_TRUE(mbInsertKeyRecords(3, keys));
    ASSERT_TRUE(mbInsertKeyRecords(3, keys));
    ASSERT_TRUE(mbInsertKeyRecords(4, keys));
    EXPECT_EQ(resultRows(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT MIN(回数) FROM T31_キー成績 WHERE UserID=3")), -2);
    EXPECT_EQ(count(QStringLiteral("SELECT MIN(回数) FROM T31_キー成績 WHERE UserID=4")), -1);

    refuse(QStringLiteral("T31_キー成績"));
    EXPECT_FALSE(mbInsertKeyRecords(3, keys));
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:mbInsertKeyRecords\r\n")));
    EXPECT_EQ(keyRows(), 3);
}

TEST_F(KeyRecordStore, TotalsSumTheLastRunsOfTheUserWhateverTheirKind) {
    // Five runs of user 3 in the order stored: timed, practice, timed, timed,
    // practice; each misses 'j' once more than the one before. User 4 adds
    // noise that must never count.
    for (int i = 1; i <= 5; ++i) {
        KeyTally keys;
        keys.add(u'j', {10, i, 100 * i, 2});
        if (i == 2 || i == 5) {
            ASSERT_TRUE(mbInsertKeyRecords(3, keys));
        } else {
            typResult r = cleared();
            ASSERT_TRUE(mbResultSet(r, facts(3), &keys));
        }
        ASSERT_TRUE(mbInsertKeyRecords(4, keys));
    }
    struct Case {
        int lastRuns;
        qint64 expected, misses, intervalSum, intervals;
    };
    const Case cases[] = {
        {1, 10, 5, 500, 2},     {2, 20, 9, 900, 4},    {5, 50, 15, 1500, 10},
        {10, 50, 15, 1500, 10}, {0, 50, 15, 1500, 10},  // all runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastRuns);
        expectCount(readKeyTotals(3, c.lastRuns), u'j', c.expected, c.misses, c.intervalSum, c.intervals);
    }
    EXPECT_TRUE(readKeyTotals(5, 10).isEmpty());
    EXPECT_TRUE(readKeyTotals(5, 0).isEmpty());
    EXPECT_EQ(keptTotals().size(), 2);  // one key of each of the two users
    EXPECT_EQ(keptTotals(), summedRows());
}

// All runs are read from the totals: a total that differs from its rows shows.
TEST_F(KeyRecordStore, AllRunsReadTheKeptTotalsAndTheLastRunsTheRows) {
    KeyTally keys;
    keys.add(u'k', {10, 2, 900, 3});
    typResult r = cleared();
    ASSERT_TRUE(mbResultSet(r, facts(3), &keys));
    Connection::open().execute(QStringLiteral("UPDATE T32_キー累計 SET ミス数 = 7 WHERE UserID = 3"));
    EXPECT_EQ(readKeyTotals(3, 0).of(u'k').misses, 7);
    EXPECT_EQ(readKeyTotals(3, 50).of(u'k').misses, 2);
}

// A run or practice whose totals cannot be written (a key's first total or
// the sum of one already kept) stores nothing: neither its result row, nor its
// key rows, nor any total.
TEST_F(KeyRecordStore, AFailingWriteOfTheTotalsStoresNothingOfTheRun) {
    KeyTally first;
    first.add(u'a', {4, 1, 500, 3});
    typResult stored = cleared();
    ASSERT_TRUE(mbResultSet(stored, facts(3), &first));
    KeyTally next = first;           // 'a' adds to a kept total...
    next.add(u'z', {2, 0, 300, 2});  // ...'z' makes a new one
    struct Case {
        const char* event;
        bool practice;
    };
    for (const Case& c : {Case{"INSERT", false}, Case{"UPDATE", false}, Case{"INSERT", true}, Case{"UPDATE", true}}) {
        SCOPED_TRACE(std::string(c.event) + (c.practice ? " practice" : " run"));
        const QStringList before = everythingStored();
        refuse(QStringLiteral("T32_キー累計"), QString::fromLatin1(c.event));
        if (c.practice) {
            EXPECT_FALSE(mbInsertKeyRecords(3, next));
        } else {
            typResult r = cleared();
            EXPECT_FALSE(mbResultSet(r, facts(3), &next));
        }
        EXPECT_EQ(everythingStored(), before);
        ASSERT_EQ(fake.messages.shown.size(), 1);
        EXPECT_TRUE(fake.messages.shown[0].prompt.contains(QStringLiteral("disk full")));
        fake.messages.shown.clear();
        Connection::open().execute(QStringLiteral("DROP TRIGGER refuse"));
    }
    // With nothing refused the same run is stored, totals and all.
    typResult r = cleared();
    ASSERT_TRUE(mbResultSet(r, facts(3), &next));
    EXPECT_EQ(keptTotals(), (QStringList{QStringLiteral("3|a|2|8|2|1000|6"), QStringLiteral("3|z|1|2|0|300|2")}));
}

}  // namespace
