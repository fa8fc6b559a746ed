#include "core/Migrations.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "support/FakePorts.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace quenor;

namespace {

// The tables of every earlier schema version, copied as text when the
// version was current: a player's file of that version looks exactly so.
struct VersionFixture {
    int version;
    QStringList statements;
};

// The definitions of version 0. Its T50_KANRIMST row holds the same defaults the database tests
// expect of a new file.
const QStringList kVersion0 = {
    QStringLiteral("CREATE TABLE T10_RANDAM (ID INTEGER PRIMARY KEY, 問題 TEXT)"),
    QStringLiteral("CREATE TABLE T11_WORD (ID INTEGER PRIMARY KEY, 問題 TEXT, Difficulty INTEGER)"),
    QStringLiteral("CREATE INDEX T11_WORD_Difficulty ON T11_WORD (Difficulty)"),
    QStringLiteral("CREATE TABLE T12_STORY (ID INTEGER PRIMARY KEY, 問題 TEXT, Bunrui INTEGER, Difficulty INTEGER)"),
    QStringLiteral("CREATE INDEX T12_STORY_Bunrui ON T12_STORY (Bunrui, Difficulty)"),
    QStringLiteral("CREATE TABLE T20_名前 ([User-ID] INTEGER PRIMARY KEY AUTOINCREMENT "
                   "CHECK ([User-ID] BETWEEN 1 AND 32767), 名前 TEXT)"),
    QStringLiteral("CREATE TABLE T30_成績 (回数 INTEGER, UserID INTEGER, 日付 DATE, 総文字数 INTEGER, "
                   "入力文字数 INTEGER, 総単語数 INTEGER, 入力単語数 INTEGER, 文字ミス数 INTEGER, "
                   "単語ミス数 INTEGER, 文字正解率 REAL, 単語正解率 REAL, [文字／秒] REAL, [単語／分] REAL, "
                   "速いKey TEXT, 遅いKey TEXT, 余分Key INTEGER, 種別 TEXT, 総時間 INTEGER, Level INTEGER, "
                   "Clear TEXT, Score REAL)"),
    QStringLiteral("CREATE UNIQUE INDEX T30_成績_Run ON T30_成績 (UserID, 回数)"),
    QStringLiteral("CREATE TABLE T40_タイムアウト (Mondai INTEGER, Level INTEGER, 時間 INTEGER)"),
    QStringLiteral("CREATE TABLE T50_KANRIMST (KanriKey INTEGER PRIMARY KEY, BGMON INTEGER, SEON INTEGER, "
                   "QMODE INTEGER, PreUserID INTEGER, SERVERNAME TEXT, PORTNO INTEGER, PATH TEXT)"),
    QStringLiteral("INSERT INTO T50_KANRIMST (KanriKey, BGMON, SEON, QMODE, PreUserID, SERVERNAME, PORTNO, PATH) "
                   "VALUES (0, 1, 1, 0, 0, 'localhost', 8080, '/typing/regist.asp')"),
};

// Version 1 added the material version.
QStringList version1() {
    return kVersion0 + QStringList{QStringLiteral("CREATE TABLE T01_MATERIAL (Version INTEGER NOT NULL)"),
                                   QStringLiteral("INSERT INTO T01_MATERIAL (Version) VALUES (4)")};
}

// Version 2 added the per-key counts of every run.
QStringList version2() {
    return version1() +
           QStringList{QStringLiteral("CREATE TABLE T31_キー成績 (UserID INTEGER NOT NULL, 回数 INTEGER NOT NULL, "
                                      "順番 INTEGER NOT NULL, キー TEXT NOT NULL, 出題数 INTEGER NOT NULL, "
                                      "ミス数 INTEGER NOT NULL, 間隔合計 INTEGER NOT NULL, 間隔数 INTEGER NOT NULL, "
                                      "PRIMARY KEY (UserID, 順番, キー)) WITHOUT ROWID"),
                       QStringLiteral("CREATE INDEX T31_キー成績_Run ON T31_キー成績 (UserID, 回数)")};
}

// Version 3 added the Japanese of the words and fragments and free romaji.
QStringList version3() {
    return version2() +
           QStringList{QStringLiteral("ALTER TABLE T11_WORD ADD COLUMN 表記 TEXT"),
                       QStringLiteral("ALTER TABLE T11_WORD ADD COLUMN 読み TEXT"),
                       QStringLiteral("ALTER TABLE T12_STORY ADD COLUMN 表記 TEXT"),
                       QStringLiteral("ALTER TABLE T12_STORY ADD COLUMN 読み TEXT"),
                       QStringLiteral("ALTER TABLE T50_KANRIMST ADD COLUMN ROMAJIFREE INTEGER NOT NULL DEFAULT 0")};
}

// Each version extends the statements of the one before, giving one fixture for each version from
// 0 to 3.
std::vector<VersionFixture> earlierVersions() {
    return {{0, kVersion0}, {1, version1()}, {2, version2()}, {3, version3()}};
}

// What a player has stored, which no step may change.
const QStringList kPlayerRows = {
    QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('o''brien')"),
    QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('はなこ')"),
    QStringLiteral(
        "INSERT INTO T30_成績 (回数, UserID, 日付, 総文字数, 入力文字数, 総単語数, 入力単語数, 文字ミス数, "
        "単語ミス数, 文字正解率, 単語正解率, [文字／秒], [単語／分], 速いKey, 遅いKey, 余分Key, 種別, 総時間, "
        "Level, Clear, Score) VALUES (1, 2, '2026-12-01', 120, 118, 20, 19, 3, 1, 97.5, 95, 3.25, 41.5, "
        "'a', 'SPACE', 2, 'WORD', 37, 3, 'clear', 812.5)"),
    QStringLiteral("UPDATE T50_KANRIMST SET BGMON = 0, PreUserID = 2, SERVERNAME = 'rank.example'"),
};

// The material version-1 files record as version 4 in T01_MATERIAL; each problem table gets one
// row that kNewMaterial must replace.
const QStringList kOldMaterial = {
    QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (1, 'asdf')"),
    QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Difficulty) VALUES (1, 'neko', 9)"),
    QStringLiteral("INSERT INTO T12_STORY (ID, 問題, Bunrui, Difficulty) VALUES (1, 'watashiha', 1, 12)"),
    QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (0, 1, 900)"),
};

// Five rows against four, two of them words, so a full replacement shows in the row count and in
// 'neko' giving way to 'inu' and 'tori'.
const QStringList kNewMaterial = {
    QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (1, 'jkl;')"),
    QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Difficulty) VALUES (1, 'inu', 5)"),
    QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Difficulty) VALUES (2, 'tori', 7)"),
    QStringLiteral("INSERT INTO T12_STORY (ID, 問題, Bunrui, Difficulty) VALUES (1, 'anataha', 1, 10)"),
    QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (0, 1, 800)"),
};

// replaceMaterial must leave these tables exactly as they were, and may rewrite only
// kProblemTables.
const QStringList kPlayerTables = {QStringLiteral("T20_名前"), QStringLiteral("T30_成績"),
                                   QStringLiteral("T50_KANRIMST")};
const QStringList kProblemTables = {QStringLiteral("T10_RANDAM"), QStringLiteral("T11_WORD"),
                                    QStringLiteral("T12_STORY"), QStringLiteral("T40_タイムアウト")};

// Columns that later versions added; a dump can leave them out to compare a
// file with what it held before.
const QStringList kAddedColumns = {QStringLiteral("表記"), QStringLiteral("読み"), QStringLiteral("ROMAJIFREE")};

// Every row of the tables as text, in a stable order, without the columns
// named in `skip`.
QStringList dump(SqlSession& db, const QStringList& tables, const QStringList& skip = {}) {
    QStringList out;
    for (const QString& table : tables) {
        // ORDER BY 1, 2 sorts on the first two columns, so the result does not depend on storage
        // order. Each row becomes table|name=value|..., and a column is skipped only when its name
        // matches exactly.
        Recordset rs = db.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1, 2"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row{table};
            for (int i = 0; i < rs.fieldCount(); ++i)
                if (!skip.contains(rs.fieldNames().at(i))) row << rs.fieldNames().at(i) + u'=' + rs.field(i).toString();
            out << row.join(u'|');
        }
    }
    return out;
}

// The definitions of every table and index, to compare two files' shapes.
QStringList shape(SqlSession& db) {
    QStringList out;
    // Leaves out SQLite's internal sqlite_ objects such as sqlite_sequence. Sorting by type and
    // name lets two files with the same definitions give equal lists whatever order they were
    // created in.
    Recordset rs = db.query(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
    for (; !rs.eof(); rs.moveNext())
        out << rs.field(0).toString() + u' ' + rs.field(1).toString() + u' ' + rs.field(2).toString();
    return out;
}

class MigrationsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built after dir, so dir.path() exists; this platform points the program's database calls at
    // dir.
    test::FakePlatform fake{dir.path()};

    // typDB.db of the data folder made from `statements` at `version`.
    void writeDatabase(const QStringList& statements, int version) {
        // Releases any open connection and removes the last fixture's file, so each fixture starts
        // from no file.
        releaseDatabase();
        QFile::remove(databasePath());
        // The settings carry the key the file is created with, so SqlSession::program can open it.
        writeSettingsIfAbsent(dir.path(), QStringLiteral("r5k"));
        createEncryptedDatabase(databasePath(), QStringLiteral("r5k"),
                                statements + QStringList{QStringLiteral("PRAGMA user_version = %1").arg(version)});
    }

    QStringList freshShape() {
        // Builds a new database in its own temporary folder and returns its shape, the target
        // every migration must reach. Locals are destroyed in reverse order, so the session closes
        // before otherPlatform and the folder go; the calling tests then open files in dir again.
        QTemporaryDir other;
        createProgramDatabase(other.path(), QStringLiteral("r5k"));
        const test::FakePlatform otherPlatform(other.path());
        SqlSession fresh = SqlSession::program();
        return shape(fresh);
    }
};

TEST_F(MigrationsTest, EveryEarlierVersionReachesTheNewestShapeKeepingWhatThePlayerStored) {
    const QStringList newest = freshShape();
    for (const VersionFixture& fixture : earlierVersions()) {
        SCOPED_TRACE(fixture.version);
        writeDatabase(fixture.statements + kOldMaterial + kPlayerRows, fixture.version);
        SqlSession db = SqlSession::program();
        // Taken without the columns version 3 added, so it can be compared with the migrated file,
        // which has them.
        const QStringList before = dump(db, kPlayerTables + kProblemTables, kAddedColumns);
        // migrate returns the version the file started at; afterwards the file must have a new
        // file's shape and keep every stored row. A second migrate returns latestVersion, having
        // nothing left to do.
        EXPECT_EQ(schema::migrate(db), fixture.version);
        EXPECT_EQ(schema::schemaVersion(db), schema::latestVersion());
        EXPECT_EQ(shape(db), newest);
        EXPECT_EQ(dump(db, kPlayerTables + kProblemTables, kAddedColumns), before);
        // Added in version 3: the old rows have no Japanese, free romaji is off.
        EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM T11_WORD WHERE 表記 IS NULL AND 読み IS NULL"))
                      .field(0)
                      .toInt(),
                  1);
        EXPECT_EQ(db.query(QStringLiteral("SELECT ROMAJIFREE FROM T50_KANRIMST")).field(0).toInt(), 0);
        // Running again finds nothing to do.
        EXPECT_EQ(schema::migrate(db), schema::latestVersion());
    }
}

// Columns are only added: what the game wrote and asked before still works.
TEST_F(MigrationsTest, TheStatementsOfEarlierVersionsStillWorkOnAnUpgradedFile) {
    // The material INSERTs name only the version-0 columns. The added columns are nullable or have
    // a default, so those INSERTs still succeed on the migrated file.
    writeDatabase(version1() + kOldMaterial + kPlayerRows, 1);
    SqlSession db = SqlSession::program();
    schema::migrate(db);
    schema::replaceMaterial(db, kNewMaterial, 5);  // INSERTs without the Japanese
    Recordset words = db.query(QStringLiteral("SELECT 問題 FROM T11_WORD ORDER BY Difficulty"));
    // 'inu' has Difficulty 5 and 'tori' 7, so 'inu' comes first.
    EXPECT_EQ(words.field(0).toString(), QStringLiteral("inu"));
    db.execute(
        QStringLiteral("UPDATE T50_KanriMST\n   SET BGMON = 1\n     , SEON = 0\n     , QMODE = 1\n WHERE "
                       "KanriKey = 0"));
    Recordset settings =
        db.query(QStringLiteral("SELECT BGMON\n     , SEON\n     , QMODE\n  FROM T50_KANRIMST\n WHERE KANRIKEY = 0"));
    // SEON and QMODE read back as the update wrote them: 0 and 1.
    EXPECT_EQ(settings.field(1).toInt(), 0);
    EXPECT_EQ(settings.field(2).toInt(), 1);
}

// Per-key rows of earlier runs: two users, timed runs and practices (negative
// run numbers), one key typed in several runs.
const QStringList kKeyRows = {
    QStringLiteral("INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数) VALUES "
                   "(2, 1, 1, 'a', 12, 3, 2400, 11), (2, 1, 1, ' ', 4, 0, 600, 4), "
                   "(2, -1, 2, 'a', 7, 1, 1500, 7), (2, -1, 2, 'j', 9, 4, 2700, 8), "
                   "(2, 2, 3, 'a', 5, 0, 800, 5), (1, 1, 1, 'a', 3, 2, 900, 2), (1, 1, 1, '''', 1, 1, 0, 0)"),
};

// The totals of every user and key: those kept by the database, and the sums
// over the rows they must equal.
const QString kKeptTotals = QStringLiteral(
    "SELECT UserID, キー, 行数, 出題数, ミス数, 間隔合計, 間隔数 FROM T32_キー累計 ORDER BY UserID, キー");
// Column names differ from kKeptTotals, but rowsOf compares values only.
const QString kSummedRows = QStringLiteral(
    "SELECT UserID, キー, COUNT(*), SUM(出題数), SUM(ミス数), SUM(間隔合計), SUM(間隔数) FROM T31_キー成績 "
    "GROUP BY UserID, キー ORDER BY UserID, キー");

// Each column is turned into text with toString and joined with |. Unlike dump, no column names
// are kept, so queries with different column names can be compared.
QStringList rowsOf(SqlSession& db, const QString& sql) {
    QStringList out;
    for (Recordset rs = db.query(sql); !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i) row << rs.field(i).toString();
        out << row.join(u'|');
    }
    return out;
}

// Versions 2 and 3 already hold T31 rows, and the rows themselves come through migrate unchanged.
// For user 2, key 'a' has three rows: 出題数 12+7+5=24, ミス数 3+1+0=4, 間隔合計 2400+1500+800=4700, 間隔数
// 11+7+5=23. That gives 2|a|3|24|4|4700|23. The SQL literal '''' stores the key as a single
// apostrophe.
TEST_F(MigrationsTest, TheKeyTotalsOfAnUpgradedFileAreTheSumsOfItsRows) {
    for (const VersionFixture& fixture : {VersionFixture{2, version2()}, VersionFixture{3, version3()}}) {
        SCOPED_TRACE(fixture.version);
        writeDatabase(fixture.statements + kPlayerRows + kKeyRows, fixture.version);
        SqlSession db = SqlSession::program();
        const QStringList rows = dump(db, {QStringLiteral("T31_キー成績")});
        schema::migrate(db);
        EXPECT_EQ(dump(db, {QStringLiteral("T31_キー成績")}), rows);
        const QStringList expected = {
            QStringLiteral("1|'|1|1|1|0|0"),      QStringLiteral("1|a|1|3|2|900|2"),  QStringLiteral("2| |1|4|0|600|4"),
            QStringLiteral("2|a|3|24|4|4700|23"), QStringLiteral("2|j|1|9|4|2700|8"),
        };
        EXPECT_EQ(rowsOf(db, kKeptTotals), expected);
        // The kept totals and a fresh GROUP BY must both give this same list.
        EXPECT_EQ(rowsOf(db, kSummedRows), expected);
    }
}

// Whatever writes the rows later (a run, a practice, a repair by hand), the
// totals follow in the same statement.
TEST_F(MigrationsTest, TheKeyTotalsFollowEveryRowWrittenChangedOrDeleted) {
    // After migrate, each change runs on its own, then the kept totals are checked against sums
    // taken fresh from the rows. The changes are inserts including a new user 3, updated amounts,
    // a key moved from j to f, deletes of practice rows and of a whole user, and an INSERT OR
    // REPLACE.
    writeDatabase(version3() + kPlayerRows + kKeyRows, 3);
    SqlSession db = SqlSession::program();
    schema::migrate(db);
    const QStringList changes = {
        QStringLiteral("INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数) VALUES "
                       "(2, 3, 4, 'a', 6, 2, 1000, 6), (2, 3, 4, 'k', 2, 2, 500, 1), (3, -1, 1, 'a', 1, 0, 0, 0)"),
        QStringLiteral("UPDATE T31_キー成績 SET ミス数 = 0, 間隔合計 = 2000 WHERE UserID = 2 AND 回数 = 1"),
        QStringLiteral("UPDATE T31_キー成績 SET キー = 'f' WHERE UserID = 2 AND キー = 'j'"),  // moves to another key
        QStringLiteral("DELETE FROM T31_キー成績 WHERE UserID = 2 AND 回数 = -1"),
        QStringLiteral("DELETE FROM T31_キー成績 WHERE UserID = 1"),  // the user's last rows go
        QStringLiteral("INSERT OR REPLACE INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, "
                       "間隔数) VALUES (2, 3, 5, 'a', 1, 1, 0, 0)"),
    };
    for (const QString& change : changes) {
        SCOPED_TRACE(change.toStdString());
        db.execute(change);
        EXPECT_EQ(rowsOf(db, kKeptTotals), rowsOf(db, kSummedRows));
    }
    // Once all of user 1's rows are deleted, T32 holds no row for that user at all, rather than a
    // row of zeros.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM T32_キー累計 WHERE UserID = 1")),
              QStringList{QStringLiteral("0")});
}

TEST_F(MigrationsTest, AFileOfVersion0KnowsNoMaterialVersionSoAnyShippedMaterialIsNewer) {
    writeDatabase(kVersion0 + kOldMaterial, 0);
    SqlSession db = SqlSession::program();
    // Version 0 has no T01_MATERIAL; after migrate the material version reads 0, below any shipped
    // material version.
    schema::migrate(db);
    EXPECT_EQ(schema::materialVersion(db), 0);
}

TEST_F(MigrationsTest, AFailingStepLeavesTheFileExactlyAsItWas) {
    // A version-0 file that already holds a table of the name step 1 makes.
    writeDatabase(kVersion0 + kOldMaterial + kPlayerRows + QStringList{QStringLiteral("CREATE TABLE T01_MATERIAL (x)")},
                  0);
    // The state before is taken on the unmigrated file. The clashing table makes migrate throw
    // with a description containing 元のまま. Afterwards version, shape and rows must all match, so
    // nothing of the failed run remains.
    SqlSession db = SqlSession::program();
    const QStringList before = dump(db, kPlayerTables + kProblemTables);
    const QStringList shapeBefore = shape(db);
    try {
        schema::migrate(db);
        FAIL() << "a failing step must be reported";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("元のまま"))) << e.description().toStdString();
    }
    EXPECT_EQ(schema::schemaVersion(db), 0);
    EXPECT_EQ(shape(db), shapeBefore);
    EXPECT_EQ(dump(db, kPlayerTables + kProblemTables), before);
}

TEST_F(MigrationsTest, AFileNewerThanTheProgramIsRefusedAndLeftAlone) {
    // The version is one beyond what this program knows. migrate throws, and neither the stored
    // version nor the rows change.
    writeDatabase(version1() + kPlayerRows, schema::latestVersion() + 1);
    SqlSession db = SqlSession::program();
    const QStringList before = dump(db, kPlayerTables);
    EXPECT_THROW(schema::migrate(db), AppError);
    EXPECT_EQ(schema::schemaVersion(db), schema::latestVersion() + 1);
    EXPECT_EQ(dump(db, kPlayerTables), before);
}

TEST_F(MigrationsTest, ANewFileIsAtTheNewestVersionWithTheGivenMaterialVersion) {
    // The new file starts at latestVersion, records material version 7 and holds both T11_WORD
    // rows of kNewMaterial.
    ASSERT_TRUE(createProgramDatabase(dir.path(), QStringLiteral("r5k"), kNewMaterial, 7));
    SqlSession db = SqlSession::program();
    EXPECT_EQ(schema::schemaVersion(db), schema::latestVersion());
    EXPECT_EQ(schema::materialVersion(db), 7);
    EXPECT_EQ(dump(db, {QStringLiteral("T11_WORD")}).size(), 2);
}

TEST_F(MigrationsTest, ANewFileIsNeverKeyedAgainstTheSettings) {
    QSettings(dir.filePath(QStringLiteral("quenor.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("database/password"), QStringLiteral("mine"));
    // The settings already hold a different key, so creating with "r5k" throws and leaves no file.
    // Creating with the settings' key succeeds, and Connection::open, which reads the settings,
    // can open it.
    EXPECT_THROW(createProgramDatabase(dir.path(), QStringLiteral("r5k")), AppError);
    EXPECT_FALSE(QFile::exists(databasePath()));
    EXPECT_TRUE(createProgramDatabase(dir.path(), QStringLiteral("mine")));
    EXPECT_NO_THROW(Connection::open());
}

TEST_F(MigrationsTest, ReplacingTheMaterialChangesOnlyTheProblemTables) {
    writeDatabase(version1() + kOldMaterial + kPlayerRows, 1);
    SqlSession db = SqlSession::program();
    const QStringList player = dump(db, kPlayerTables);
    // After the replacement with version 5, the player tables dump identically. The problem tables
    // hold exactly kNewMaterial's five rows, with 'tori' present and 'neko' gone.
    schema::replaceMaterial(db, kNewMaterial, 5);
    EXPECT_EQ(schema::materialVersion(db), 5);
    EXPECT_EQ(dump(db, kPlayerTables), player);
    const QStringList problems = dump(db, kProblemTables);
    EXPECT_EQ(problems.size(), kNewMaterial.size());
    EXPECT_TRUE(problems.join(u'\n').contains(QStringLiteral("問題=tori")));
    EXPECT_FALSE(problems.join(u'\n').contains(QStringLiteral("問題=neko")));
}

TEST_F(MigrationsTest, AMaterialThatFailsHalfwayLeavesTheOldMaterialAndItsVersion) {
    writeDatabase(version1() + kOldMaterial + kPlayerRows, 1);
    SqlSession db = SqlSession::program();
    const QStringList before = dump(db, kPlayerTables + kProblemTables);
    // Valid new material followed by an insert naming an unknown column. The whole replacement is
    // refused with a description containing 前のまま. The material version stays 4, and the old
    // problem rows remain.
    const QStringList broken =
        kNewMaterial + QStringList{QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Nope) VALUES (3, 'x', 1)")};
    try {
        schema::replaceMaterial(db, broken, 5);
        FAIL() << "a broken material must be reported";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("前のまま"))) << e.description().toStdString();
    }
    EXPECT_EQ(schema::materialVersion(db), 4);
    EXPECT_EQ(dump(db, kPlayerTables + kProblemTables), before);
}

}  // namespace
