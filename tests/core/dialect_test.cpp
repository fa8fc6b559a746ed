// Every statement the program issues runs unchanged on the database.
#include "core/Database.h"
#include "core/SqlDialect.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// One statement and its expected translation, both UTF-8 bytes read with QString::fromUtf8.
struct DialectCase {
    const char* statement;
    const char* expected;
};

TEST(SqlDialect, TranslatesOnlyWhatSqliteWouldMisread) {
    // Date literals between # become quoted ISO text, and the m/d/yyyy order is reordered:
    // 12/31/2025 becomes 2025-12-31. Double-quoted values become single-quoted, with apostrophes
    // doubled and doubled double quotes undoubled. USER－ID with its full-width hyphen becomes
    // [USER-ID]. Text inside single quotes, bracketed names, names with a full-width slash and a
    // lone # come through unchanged.
    const DialectCase cases[] = {
        {"SELECT 1 WHERE d = #2026-12-12#", "SELECT 1 WHERE d = '2026-12-12'"},
        {"SELECT 1 WHERE d = #12/31/2025#", "SELECT 1 WHERE d = '2025-12-31'"},
        {"VALUES (\"clear\")", "VALUES ('clear')"},
        {"VALUES (\"it's\")", "VALUES ('it''s')"},
        {"VALUES (\"say \"\"hi\"\"\")", "VALUES ('say \"hi\"')"},
        {"WHERE N.USER－ID = S.USERID", "WHERE N.[USER-ID] = S.USERID"},
        {"SELECT [単語／分] AS WPM", "SELECT [単語／分] AS WPM"},
        {"INSERT INTO T30_成績 (文字／秒,", "INSERT INTO T30_成績 (文字／秒,"},
        {"WHERE 名前='a \"b\" #1#'", "WHERE 名前='a \"b\" #1#'"},
        {"WHERE 名前='O''Brien'", "WHERE 名前='O''Brien'"},
        {"SELECT # FROM", "SELECT # FROM"},
    };
    // The streamed statement names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(toSqliteDialect(QString::fromUtf8(c.statement)), QString::fromUtf8(c.expected)) << c.statement;
}

// One stored run and one user, enough for every statement to find rows.
const QStringList kFixture = {
    QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (1, 'asdfjkl;')"),
    QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Difficulty) VALUES (1, 'sakura', 3)"),
    QStringLiteral("INSERT INTO T12_STORY (ID, 問題, Bunrui, Difficulty) VALUES (1, 'watashi', 1, 2)"),
    QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (1, 2, 900)"),
    QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('たろう')"),
    QStringLiteral("INSERT INTO T30_成績 VALUES (1, 1, '2026-12-01', 5, 5, 2, 2, 1, 1, 66.66666, 50, 0.5, 12, "
                   "'a', 'b', 1, '単語', 10, 2, 'clear', 210)"),
};

// write picks execute and checks recordsAffected; otherwise the statement is opened as a recordset
// and its rows are counted.
struct StatementCase {
    const char* name;
    QString statement;
    bool write;
    int expectedRows;  // rows read, or rows changed by a write
};

// The cases run in list order on one file seeded with kFixture, and later reads count rows that
// earlier writes made. 'new user id' finds the name 'insert user' added. 'graph data' counts 2
// runs only after 'insert run'. 'user list' sees 1 name because it runs before the insert.
TEST(SqlDialect, EveryStatementOfTheProgramRunsOnTheDatabase) {
    test::TempProgramFolder folder(kFixture);
    test::FakePlatform fake(folder.path());
    // Written with the full-width hyphen that the dialect rewrites to [USER-ID]. The inserted run
    // ties the kFixture run at level 2, 単語, clear and score 210, so the MAX matches both and the
    // query returns 2 rows.
    const QString best = QStringLiteral(
        "SELECT S.* FROM T20_名前 AS N, T30_成績 AS S\nWHERE N.USER－ID = S.USERID\n  AND N.名前 = 'たろう'\n"
        "  AND S.LEVEL = 2\n  AND S.種別 = '単語'\n  AND S.Clear = 'clear'\n  AND S.SCORE = (\n"
        " SELECT MAX(Z.SCORE) FROM T20_名前 AS Y, T30_成績 AS Z\n WHERE Y.USER－ID = Z.USERID\n"
        "   AND Y.名前 = 'たろう'\n   AND Z.LEVEL = 2\n   AND Z.Clear = 'clear'\n   AND Z.種別 = '単語')");
    // Shared start of the last, next and previous result queries, which differ only in their
    // subquery on 回数. After the insert, 回数 1 and 2 exist, so each finds one row.
    const QString head = QStringLiteral(
        "SELECT T20.*\n      ,T30.*\nFROM T20_名前 AS T20\n    ,T30_成績 AS T30\n"
        "WHERE T20.[User-ID]=T30.[UserID]\nAND T30.UserID = 1\n");
    // Uses a # date and double-quoted values. The SQL text """" is a double-quoted string holding
    // one escaped quote, so 遅いKey is stored as a single " character.
    const QString insertRun = QStringLiteral(
        "INSERT INTO T30_成績 (\n回数,\nUserID,\n日付,\n総文字数,\n入力文字数,\n総単語数,\n入力単語数,\n文字ミス数,\n"
        "単語ミス数,\n文字正解率,\n単語正解率,\n文字／秒,\n単語／分,\n速いKey,\n遅いKey,\n余分Key,\n種別,\n総時間,\n"
        "[Level],\nClear,\nScore)\nVALUES (\n2,\n1,\n#2026-12-12#,\n5,\n5,\n2,\n2,\n1,\n1,\n66.66666,\n50,\n0.5,\n12,\n"
        "\"SPACE\",\n\"\"\"\",\n1,\n\"単語\",\n10,\n2,\n\"clear\",\n210)");
    const std::vector<StatementCase> cases = {
        {"mbCheckSoundDevice",
         QStringLiteral("SELECT BGMON\n     , SEON\n     , QMODE\n  FROM T50_KANRIMST\n WHERE KANRIKEY = 0"), false, 1},
        {"user list", QStringLiteral("SELECT 名前,\n[User-ID]\nFROM T20_名前"), false, 1},
        {"previous user", QStringLiteral("SELECT PreUserID\n  FROM T50_KanriMST\n WHERE KanriKey = 0\n"), false, 1},
        {"duplicate name", QStringLiteral("SELECT 名前\nFROM T20_名前\nWHERE 名前='たろう'"), false, 1},
        {"insert user", QStringLiteral("INSERT INTO T20_名前\n(名前)\nVALUES ('O''Brien')"), true, 1},
        {"new user id", QStringLiteral("SELECT [User-ID]\nFROM T20_名前\nWHERE 名前='O''Brien'"), false, 1},
        {"mbSetPreUID", QStringLiteral("UPDATE T50_KanriMST\n   SET PreUserID = 1\n WHERE KanriKey = 0"), true, 1},
        {"mbSetKanriMST",
         QStringLiteral(
             "UPDATE T50_KanriMST\n   SET BGMON = 1\n     , SEON = 0\n     , QMODE = 1\n WHERE KanriKey = 0"),
         true, 1},
        {"random pool", QStringLiteral("SELECT 問題\nFROM T10_RANDAM\nWHERE ID= (1)"), false, 1},
        {"word count", QStringLiteral("SELECT COUNT (ID)\n  FROM T11_WORD"), false, 1},
        {"words", QStringLiteral("SELECT 問題 FROM T11_WORD ORDER BY Difficulty"), false, 1},
        {"fragment count", QStringLiteral("SELECT COUNT (ID) FROM T12_STORY\nWHERE Bunrui = 1"), false, 1},
        {"fragments", QStringLiteral("SELECT 問題 FROM T12_STORY\n WHERE Bunrui = 1\n ORDER BY Difficulty"), false, 1},
        {"time limit", QStringLiteral("SELECT 時間\n  FROM T40_タイムアウト\n WHERE Mondai = 1\n   AND Level=2\n"),
         false, 1},
        {"run number", QStringLiteral("SELECT 回数\nFROM T30_成績\nWHERE UserID=1\nORDER BY 回数\n"), false, 1},
        {"insert run", insertRun, true, 1},
        {"last result",
         head + QStringLiteral("AND T30.回数 = (\n    SELECT MAX(T301.回数)\n    FROM T30_成績 AS T301\n    WHERE "
                               "T301.UserID=1\n);\n"),
         false, 1},
        {"next result",
         head + QStringLiteral("AND T30.回数 = (\n    SELECT MIN(T301.回数)\n    FROM T30_成績 AS T301\n    WHERE "
                               "T301.UserID=1\n    AND T301.回数 > 1\n);\n"),
         false, 1},
        {"previous result",
         head + QStringLiteral("AND T30.回数 = (\n    SELECT MAX(T301.回数)\n    FROM T30_成績 AS T301\n    WHERE "
                               "T301.UserID=1\n    AND T301.回数 < 2\n);\n"),
         false, 1},
        {"graph data",
         QStringLiteral(
             "SELECT [単語／分] AS WPM\n     , 単語正解率 AS WCR\n     , [文字／秒] AS CPS\n     , 文字正解率 AS CCR\n "
             "    , 種別 AS MODE\n     , [Level] AS LEV\n  FROM T30_成績\n WHERE UserID = 1\n ORDER BY 回数"),
         false, 2},
        {"server name", QStringLiteral("SELECT SERVERNAME FROM T50_KANRIMST"), false, 1},
        {"port", QStringLiteral("SELECT PORTNO FROM T50_KANRIMST"), false, 1},
        {"path", QStringLiteral("SELECT PATH FROM T50_KANRIMST"), false, 1},
        {"best score", best, false, 2},
    };
    Connection db = Connection::open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.write) {
            // ASSERT ends the test at the first throw, because later cases depend on the writes
            // before them.
            ASSERT_NO_THROW(db.execute(c.statement));
            // recordsAffected reports the rows changed by the execute just before it.
            EXPECT_EQ(db.recordsAffected(), c.expectedRows);
        } else {
            // Default-constructed so the assignment can sit inside ASSERT_NO_THROW.
            Recordset rs;
            ASSERT_NO_THROW(rs = db.openRecordset(c.statement));
            EXPECT_EQ(rs.recordCount(), c.expectedRows);
        }
    }
    // The run written with double-quoted values holds them as text.
    Recordset run =
        db.openRecordset(QStringLiteral("SELECT 速いKey, 遅いKey, Clear, 日付 FROM T30_成績 WHERE 回数 = 2"));
    // The double-quoted values read back as plain text and the # date as a QDate, so the
    // translated forms were stored as intended.
    EXPECT_EQ(run.field(0).toString(), QStringLiteral("SPACE"));
    EXPECT_EQ(run.field(1).toString(), QStringLiteral("\""));
    EXPECT_EQ(run.field(2).toString(), QStringLiteral("clear"));
    EXPECT_EQ(run.field(3).toDate(), QDate(2026, 12, 12));
}

}  // namespace
