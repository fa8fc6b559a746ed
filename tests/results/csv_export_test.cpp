/*
 * Tests CSV export: csvField's quoting rule, the history export of one user's runs and per-key
 * rows, and saveCsvFile's all-or-nothing write. The export is parsed back with readCsv, so the
 * checks cover field values and row order rather than exact bytes.
 */
#include "ResultFixture.h"
#include "results/CsvExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Reads CSV text back the way a spreadsheet program does: quoted fields may
// hold commas, doubled quotes and line breaks; rows end with CR LF.
std::vector<QStringList> readCsv(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote and a lone quote ends the quoted
            // part; commas and line breaks there stay in the field.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Fields after the last CR LF are dropped, so every exported row, the last included, must end
    // with CR LF to be read.
    return rows;
}

TEST(CsvExport, OnlyFieldsWithCommasQuotesOrLineBreaksAreQuoted) {
    struct Case {
        QString value, field;
    };
    // Worked case: say "hi" gains doubled inner quotes and outer quotes, while the apostrophe,
    // empty text and plain numbers pass through unchanged.
    const Case cases[] = {
        {QStringLiteral("たろう"), QStringLiteral("たろう")},
        {QString(), QString()},
        {QStringLiteral("66.66666"), QStringLiteral("66.66666")},
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("two\nlines"), QStringLiteral("\"two\nlines\"")},
        {QStringLiteral("cr\r\nlf"), QStringLiteral("\"cr\r\nlf\"")},
        {QStringLiteral("o'brien"), QStringLiteral("o'brien")},
    };
    for (const Case& c : cases) EXPECT_EQ(csvField(c.value), c.field) << c.value.toStdString();
}

class CsvHistory : public ::testing::Test {
protected:
    // Holds a comma, quotes and a line break, so every exported row exercises the quoting.
    const QString awkwardName = QStringLiteral("o,brien \"よし\"\nお");
    // Members initialise in declaration order: awkwardName must exist before statements() runs
    // here, and fake needs folder's path.
    test::TempProgramFolder folder{statements()};
    test::FakePlatform fake{folder.path()};

    QStringList statements() const {
        QStringList sql{test::insertUserSql(1, awkwardName), test::insertUserSql(2, QStringLiteral("はなこ"))};
        // Runs go in out of order as 2, 1, 3 with ',' and '"' as key texts; user 2 gets a run and
        // a key row of its own that the export for user 1 must leave out.
        for (int n : {2, 1, 3}) {
            test::StoredRun run;
            run.kaisu = n;
            run.fastKey = QStringLiteral(",");
            run.slowKey = QStringLiteral("\"");
            sql << test::insertRunSql(run);
        }
        test::StoredRun other;
        other.userId = 2;
        sql << test::insertRunSql(other);
        sql << QStringLiteral(
            "INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数) "
            "VALUES (1, 3, 2, ',', 4, 1, 900, 3), (1, -1, 1, '\"', 2, 0, 0, 0), "
            "(2, 1, 1, 'a', 1, 1, 1, 1)");
        return sql;
    }
};

TEST_F(CsvHistory, EveryRunOfTheUserReadsBackWithEveryColumnBehindABom) {
    const QByteArray bytes = historyCsv(CsvContent::Runs, 1);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const auto rows = readCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 4u);  // the headers and the user's three runs
    EXPECT_EQ(rows[0], (QStringList{"名前",     "回数",       "UserID",     "日付",       "総文字数",   "入力文字数",
                                    "総単語数", "入力単語数", "文字ミス数", "単語ミス数", "文字正解率", "単語正解率",
                                    "文字／秒", "単語／分",   "速いKey",    "遅いKey",    "余分Key",    "種別",
                                    "総時間",   "Level",      "Clear",      "Score"}));
    for (int n = 1; n <= 3; ++n) {
        const QStringList& row = rows[size_t(n)];
        SCOPED_TRACE(n);
        ASSERT_EQ(row.size(), rows[0].size());
        // Column 0 is the user's name from T20_名前 and the rest follow T30_成績's columns; 97.5 is
        // StoredRun's default correctChar.
        EXPECT_EQ(row[0], awkwardName);
        EXPECT_EQ(row[1], QString::number(n));  // in run order
        EXPECT_EQ(row[3], QStringLiteral("2026-12-12"));
        EXPECT_EQ(row[10], QStringLiteral("97.5"));
        EXPECT_EQ(row[14], QStringLiteral(","));
        EXPECT_EQ(row[15], QStringLiteral("\""));
        EXPECT_EQ(row[17], QStringLiteral("単語"));
    }
}

TEST_F(CsvHistory, ThePerKeyRowsReadBackInTheOrderTheyWereStored) {
    const auto rows = readCsv(QString::fromUtf8(historyCsv(CsvContent::KeyRows, 1).mid(3)));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0],
              (QStringList{"名前", "UserID", "回数", "順番", "キー", "出題数", "ミス数", "間隔合計", "間隔数"}));
    // The row with 回数 -1 and 順番 1 comes first although it was inserted second; user 2's row is
    // absent.
    EXPECT_EQ(rows[1], (QStringList{awkwardName, "1", "-1", "1", "\"", "2", "0", "0", "0"}));
    EXPECT_EQ(rows[2], (QStringList{awkwardName, "1", "3", "2", ",", "4", "1", "900", "3"}));
}

TEST(CsvSave, AFinishedFileReplacesTheTargetAndAFailureLeavesNothingHalfWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.csv"));
    QString error;
    ASSERT_TRUE(saveCsvFile(path, QByteArray("first"), error)) << error.toStdString();

    // The disk fills up half way: the old file stays whole, nothing else is left.
    const auto halfThenFull = [](QIODevice& device, const QByteArray& bytes) {
        device.write(bytes.left(bytes.size() / 2));
        return qint64(-1);
    };
    EXPECT_FALSE(saveCsvFile(path, QByteArray("second, longer"), error, halfThenFull));
    EXPECT_FALSE(error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("first"));
    // Listing hidden files too shows that no temporary or partial file is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("history.csv")});

    // A folder that cannot be written to (here: one that is not there).
    error.clear();
    const QString nowhere = dir.filePath(QStringLiteral("missing/history.csv"));
    EXPECT_FALSE(saveCsvFile(nowhere, QByteArray("x"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
    // The failure text opens with a fixed heading line ended by CR LF.
    EXPECT_TRUE(
        csvSaveFailedText(nowhere, error).startsWith(QStringLiteral("CSV ファイルを保存できませんでした。\r\n")));
}

}  // namespace
