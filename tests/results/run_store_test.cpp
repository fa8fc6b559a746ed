// The stored runs as the result screen and the graphs read them, over a real
// temporary database.
#include "ResultFixture.h"
#include "core/AppError.h"
#include "core/Database.h"
#include "results/RunStore.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// The run has the given user, run number, mode and level, and every other field keeps its
// StoredRun default.
test::StoredRun runOf(int userId, int kaisu, const QString& mode = QStringLiteral("単語"), int level = 3) {
    test::StoredRun run;
    run.userId = userId;
    run.kaisu = kaisu;
    run.mode = mode;
    run.level = level;
    return run;
}

// Each key row has 10 questions and fixed interval totals, so only the key and its miss count
// differ between rows.
QString keyRow(int userId, int kaisu, int order, const QString& key, int misses) {
    return QStringLiteral(
               "INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数) "
               "VALUES (%1, %2, %3, '%4', 10, %5, 1000, 5)")
        .arg(userId)
        .arg(kaisu)
        .arg(order)
        .arg(key)
        .arg(misses);
}

class RunStoreTest : public ::testing::Test {
protected:
    static QStringList rows() {
        QStringList sql{test::insertUserSql(1, QStringLiteral("たろう")),
                        test::insertUserSql(2, QStringLiteral("はなこ"))};
        // User 1's runs are inserted as 3, 1, 7, so any order the store returns comes from the run
        // numbers and not from insert order.
        for (int n : {3, 1, 7}) sql << test::insertRunSql(runOf(1, n));
        sql << test::insertRunSql(runOf(2, 5));
        return sql;
    }
    test::TempProgramFolder folder{rows()};
    test::FakePlatform fake{folder.path()};
    // Members are built in declaration order, so the folder and the fake platform exist before the
    // store opens.
    RunStore store = RunStore::open();

    // Returns the run's number label, or "none" when no run was found.
    static QString number(const std::optional<ShownRun>& run) {
        return run ? run->text(ResultLabel::lblNum) : QStringLiteral("none");
    }
};

TEST_F(RunStoreTest, StepsThroughOneUsersRunsInRunNumberOrder) {
    struct Case {
        const char* step;
        std::function<std::optional<ShownRun>()> read;
        const char* number;
    };
    // before and after go to the nearest run number of the same user, so after 4 finds 7 even
    // though run 4 does not exist. A user with no runs gives nothing.
    const Case cases[] = {
        {"newest", [&] { return store.newest(1); }, "7"},
        {"before 7", [&] { return store.before(1, 7); }, "3"},
        {"before 3", [&] { return store.before(1, 3); }, "1"},
        {"before 1", [&] { return store.before(1, 1); }, "none"},
        {"after 1", [&] { return store.after(1, 1); }, "3"},
        {"after 3", [&] { return store.after(1, 3); }, "7"},
        {"after 7", [&] { return store.after(1, 7); }, "none"},
        {"after a gap", [&] { return store.after(1, 4); }, "7"},
        {"other user", [&] { return store.newest(2); }, "5"},
        {"nobody", [&] { return store.newest(9); }, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(number(c.read()), QString::fromLatin1(c.number));
    }
    // None of these reads shows a message.
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(RunStoreTest, ARunComesAsTheLabelsShowItWithItsMostMissedKeys) {
    // Run 8 becomes user 1's newest run. 120 chars with 87 typed shows as "120(87)". 3725 s is 1 h
    // 2 min 5 s, which shows as "01:02:05". An accuracy of 91.75 is rounded to one decimal,
    // "91.8".
    test::StoredRun run = runOf(1, 8);
    run.clear = QStringLiteral("Time Out");
    run.sumChar = 120;
    run.typedChar = 87;
    run.totalTime = 3725;
    run.correctWord = 91.75;
    Connection db = Connection::open();
    db.execute(test::insertRunSql(run));
    db.execute(keyRow(1, 8, 1, QStringLiteral("a"), 4));
    db.execute(keyRow(1, 8, 2, QStringLiteral(" "), 2));
    db.execute(keyRow(1, 7, 3, QStringLiteral("q"), 9));  // another run's keys

    const std::optional<ShownRun> shown = store.newest(1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->clear, QStringLiteral("Time Out"));
    const struct {
        ResultLabel label;
        const char16_t* text;
    } expected[] = {
        {ResultLabel::lblName, u"たろう"},      {ResultLabel::lblDay, u"2026/12/12"},
        {ResultLabel::lblLevel, u"3"},          {ResultLabel::lblNum, u"8"},
        {ResultLabel::lblSumChar, u"120(87)"},  {ResultLabel::lblCorrectWord, u"91.8"},
        {ResultLabel::lblSumTime, u"01:02:05"}, {ResultLabel::lblMode, u"単語"},
        {ResultLabel::lblSlowKey, u"SPACE"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(resultLabelName(e.label).toStdString());
        EXPECT_EQ(shown->text(e.label), QString::fromUtf16(e.text));
    }
    // Keys are listed with the most misses first, joined by two spaces, and the space key is named
    // SPACE.
    EXPECT_EQ(shown->mostMissedKeys, QStringLiteral("a(4)  SPACE(2)"));
    EXPECT_EQ(store.before(1, 8)->mostMissedKeys, QStringLiteral("q(9)"));
    // A run stored without key rows has none to show.
    EXPECT_EQ(store.before(1, 7)->mostMissedKeys, QString());
}

TEST_F(RunStoreTest, AStoredValueThatCannotBeShownIsAnError) {
    struct Case {
        const char* name;
        const char* statement;
    };
    const Case cases[] = {
        {"null accuracy", "UPDATE T30_成績 SET 文字正解率 = null WHERE 回数 = 7"},
        {"no date", "UPDATE T30_成績 SET 日付 = 'someday' WHERE 回数 = 7"},
        {"null clear", "UPDATE T30_成績 SET Clear = null WHERE 回数 = 7"},
    };
    // Each case breaks one column of run 7. Reading the newest run then throws, but run 3 still
    // reads. Run 7 is then deleted and stored again, so the next case starts from good data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection db = Connection::open();
        db.execute(QString::fromUtf8(c.statement));
        EXPECT_THROW(store.newest(1), AppError);
        EXPECT_EQ(number(store.before(1, 7)), QStringLiteral("3"));  // the other runs still read
        db.execute(QStringLiteral("DELETE FROM T30_成績 WHERE UserID = 1 AND 回数 = 7"));
        db.execute(test::insertRunSql(runOf(1, 7)));
        EXPECT_EQ(number(store.newest(1)), QStringLiteral("7"));
    }
}

TEST_F(RunStoreTest, TheGraphsGetOneUsersRunsByModeInRunNumberOrder) {
    Connection db = Connection::open();
    // All runs from the fixture are removed so that only the runs below are counted. The ﾚｯｽﾝ run
    // and user 2's run belong to no graph of user 1.
    db.execute(QStringLiteral("DELETE FROM T30_成績"));
    const struct {
        int user, kaisu;
        const char16_t* mode;
        int level;
    } runs[] = {
        {1, 4, u"ﾗﾝﾀﾞﾑ", 6}, {1, 2, u"ﾗﾝﾀﾞﾑ", 5}, {1, 3, u"文章", 7},
        {1, 1, u"ﾚｯｽﾝ", 1},  {2, 5, u"ﾗﾝﾀﾞﾑ", 9}, {1, 6, u"単語", 8},
    };
    for (const auto& r : runs)
        db.execute(test::insertRunSql(runOf(r.user, r.kaisu, QString::fromUtf16(r.mode), r.level)));
    db.close();

    const GraphRuns graph = storedGraphRuns(1);
    auto levels = [](const std::vector<typGraphData>& mode) {
        QList<int> out;
        // Starts at index 1, so slot 0 of each mode's vector is never read.
        for (size_t i = 1; i < mode.size(); ++i) out << mode[i].LEV;
        return out;
    };
    // Runs 2 and 4 come in run number order, giving their levels 5 then 6, although run 4 was
    // inserted first.
    EXPECT_EQ(levels(graph.mtRandom), (QList<int>{5, 6}));
    EXPECT_EQ(levels(graph.mtWord), (QList<int>{8}));
    EXPECT_EQ(levels(graph.mtText), (QList<int>{7}));
    // User 3 has no runs, so the random list is empty.
    EXPECT_EQ(levels(storedGraphRuns(3).mtRandom), QList<int>{});
}

TEST_F(RunStoreTest, WithoutTheDatabaseFileNothingIsRead) {
    // The store and the shared database are both released before the file is removed, so both
    // reads below must look for the file again.
    store.close();
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    EXPECT_THROW(RunStore::open(), AppError);
    EXPECT_THROW(storedGraphRuns(1), AppError);
}

}  // namespace
