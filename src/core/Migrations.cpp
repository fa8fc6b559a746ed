#include "core/Migrations.h"

#include <iterator>

namespace quenor::schema {

namespace {

using Step = void (*)(SqlSession&);

// Version 1: the problem tables carry the version of the material they hold.
// A file made before knows no version (0), so any shipped material is newer.
void toVersion1(SqlSession& db) {
    db.execute(QStringLiteral("CREATE TABLE T01_MATERIAL (Version INTEGER NOT NULL)"));
    db.execute(QStringLiteral("INSERT INTO T01_MATERIAL (Version) VALUES (0)"));
}

// Version 2: per-key counts of every run (see core/KeyRecords.h). Rows of
// one user lie together in the order they were stored, so the last N runs are
// one range of the table.
void toVersion2(SqlSession& db) {
    db.execute(
        QStringLiteral("CREATE TABLE T31_キー成績 (UserID INTEGER NOT NULL, 回数 INTEGER NOT NULL, "
                       "順番 INTEGER NOT NULL, キー TEXT NOT NULL, 出題数 INTEGER NOT NULL, "
                       "ミス数 INTEGER NOT NULL, 間隔合計 INTEGER NOT NULL, 間隔数 INTEGER NOT NULL, "
                       "PRIMARY KEY (UserID, 順番, キー)) WITHOUT ROWID"));
    db.execute(QStringLiteral("CREATE INDEX T31_キー成績_Run ON T31_キー成績 (UserID, 回数)"));
}

// Version 3: every word and fragment carries its Japanese, the written form
// (表記) and the reading in kana (読み). Rows of an older material have none
// (NULL) until the shipped material, whose version is raised with it,
// replaces them. The settings gain free romaji (ROMAJIFREE), off.
void toVersion3(SqlSession& db) {
    for (const QString& table : {QStringLiteral("T11_WORD"), QStringLiteral("T12_STORY")}) {
        db.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN 表記 TEXT"));
        db.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN 読み TEXT"));
    }
    db.execute(QStringLiteral("ALTER TABLE T50_KANRIMST ADD COLUMN ROMAJIFREE INTEGER NOT NULL DEFAULT 0"));
}

// The change a row of T31_キー成績 makes to its user's and key's total: the
// row's counts, signed, with one row more or less.
QString totalChange(const QString& row, QChar sign) {
    return QStringLiteral(
               "行数 = 行数 %2 1, 出題数 = 出題数 %2 %1.出題数, ミス数 = ミス数 %2 %1.ミス数, "
               "間隔合計 = 間隔合計 %2 %1.間隔合計, 間隔数 = 間隔数 %2 %1.間隔数")
        .arg(row, QString(sign));
}

// The statements that add a row's counts to its total, making the total first
// when it is the key's first row. (A plain INSERT guarded by NOT EXISTS rather
// than INSERT OR IGNORE: an outer INSERT OR REPLACE would impose its conflict
// rule on the trigger and replace the total.)
QString addToTotal(const QString& row) {
    return QStringLiteral(
               "INSERT INTO T32_キー累計 (UserID, キー, 行数, 出題数, ミス数, 間隔合計, 間隔数) "
               "SELECT %1.UserID, %1.キー, 0, 0, 0, 0, 0 WHERE NOT EXISTS "
               "(SELECT 1 FROM T32_キー累計 WHERE UserID = %1.UserID AND キー = %1.キー); "
               "UPDATE T32_キー累計 SET %2 WHERE UserID = %1.UserID AND キー = %1.キー; ")
        .arg(row, totalChange(row, u'+'));
}

// Takes a row's counts off its total; a total left without rows goes, so a
// key is in the totals exactly when it has rows.
QString takeFromTotal(const QString& row) {
    return QStringLiteral(
               "UPDATE T32_キー累計 SET %2 WHERE UserID = %1.UserID AND キー = %1.キー; "
               "DELETE FROM T32_キー累計 WHERE UserID = %1.UserID AND キー = %1.キー AND 行数 = 0; ")
        .arg(row, totalChange(row, u'-'));
}

// Version 4: the totals of every user's and key's rows of T31_キー成績 over
// all runs, so that the heat map over all runs reads one row per key instead
// of summing every run ever stored. Triggers keep them in the statement that
// writes, deletes or changes a row (and so in its transaction) whoever writes
// it; the step fills them from the rows already stored. (A row replaced by
// INSERT OR REPLACE would escape them, as SQLite fires no delete trigger for
// it; rows are only ever added, so nothing replaces one.)
void toVersion4(SqlSession& db) {
    db.execute(
        QStringLiteral("CREATE TABLE T32_キー累計 (UserID INTEGER NOT NULL, キー TEXT NOT NULL, "
                       "行数 INTEGER NOT NULL, 出題数 INTEGER NOT NULL, ミス数 INTEGER NOT NULL, "
                       "間隔合計 INTEGER NOT NULL, 間隔数 INTEGER NOT NULL, "
                       "PRIMARY KEY (UserID, キー)) WITHOUT ROWID"));
    db.execute(
        QStringLiteral("INSERT INTO T32_キー累計 (UserID, キー, 行数, 出題数, ミス数, 間隔合計, 間隔数) "
                       "SELECT UserID, キー, COUNT(*), SUM(出題数), SUM(ミス数), SUM(間隔合計), SUM(間隔数) "
                       "FROM T31_キー成績 GROUP BY UserID, キー"));
    const QString newRow = QStringLiteral("NEW");
    const QString oldRow = QStringLiteral("OLD");
    db.execute(QStringLiteral("CREATE TRIGGER T31_キー成績_Insert AFTER INSERT ON T31_キー成績 BEGIN ") +
               addToTotal(newRow) + QStringLiteral("END"));
    db.execute(QStringLiteral("CREATE TRIGGER T31_キー成績_Delete AFTER DELETE ON T31_キー成績 BEGIN ") +
               takeFromTotal(oldRow) + QStringLiteral("END"));
    db.execute(QStringLiteral("CREATE TRIGGER T31_キー成績_Update AFTER UPDATE ON T31_キー成績 BEGIN ") +
               takeFromTotal(oldRow) + addToTotal(newRow) + QStringLiteral("END"));
}

// kSteps[i] turns version i into version i + 1.
constexpr Step kSteps[] = {
    toVersion1,
    toVersion2,
    toVersion3,
    toVersion4,
};

const QStringList kProblemTables = {
    QStringLiteral("T10_RANDAM"),
    QStringLiteral("T11_WORD"),
    QStringLiteral("T12_STORY"),
    QStringLiteral("T40_タイムアウト"),
};

}  // namespace

int latestVersion() {
    return int(std::size(kSteps));
}

QStringList baseSchemaStatements() {
    return {
        QStringLiteral("CREATE TABLE T10_RANDAM (ID INTEGER PRIMARY KEY, 問題 TEXT)"),
        QStringLiteral("CREATE TABLE T11_WORD (ID INTEGER PRIMARY KEY, 問題 TEXT, Difficulty INTEGER)"),
        QStringLiteral("CREATE INDEX T11_WORD_Difficulty ON T11_WORD (Difficulty)"),
        QStringLiteral("CREATE TABLE T12_STORY (ID INTEGER PRIMARY KEY, 問題 TEXT, Bunrui INTEGER, "
                       "Difficulty INTEGER)"),
        QStringLiteral("CREATE INDEX T12_STORY_Bunrui ON T12_STORY (Bunrui, Difficulty)"),
        // User-ID lives in a 16-bit variable of the program.
        QStringLiteral("CREATE TABLE T20_名前 ([User-ID] INTEGER PRIMARY KEY AUTOINCREMENT "
                       "CHECK ([User-ID] BETWEEN 1 AND 32767), 名前 TEXT)"),
        QStringLiteral("CREATE TABLE T30_成績 (回数 INTEGER, UserID INTEGER, 日付 DATE, 総文字数 INTEGER, "
                       "入力文字数 INTEGER, 総単語数 INTEGER, 入力単語数 INTEGER, 文字ミス数 INTEGER, "
                       "単語ミス数 INTEGER, 文字正解率 REAL, 単語正解率 REAL, [文字／秒] REAL, [単語／分] REAL, "
                       "速いKey TEXT, 遅いKey TEXT, 余分Key INTEGER, 種別 TEXT, 総時間 INTEGER, Level INTEGER, "
                       "Clear TEXT, Score REAL)"),
        // (回数, UserID) identifies a run.
        QStringLiteral("CREATE UNIQUE INDEX T30_成績_Run ON T30_成績 (UserID, 回数)"),
        QStringLiteral("CREATE TABLE T40_タイムアウト (Mondai INTEGER, Level INTEGER, 時間 INTEGER)"),
        QStringLiteral("CREATE TABLE T50_KANRIMST (KanriKey INTEGER PRIMARY KEY, BGMON INTEGER, SEON INTEGER, "
                       "QMODE INTEGER, PreUserID INTEGER, SERVERNAME TEXT, PORTNO INTEGER, PATH TEXT)"),
        QStringLiteral("INSERT INTO T50_KANRIMST (KanriKey, BGMON, SEON, QMODE, PreUserID, SERVERNAME, PORTNO, PATH) "
                       "VALUES (0, 1, 1, 0, 0, 'localhost', 8080, '/typing/regist.asp')"),
    };
}

int schemaVersion(SqlSession& db) {
    Recordset rs = db.query(QStringLiteral("PRAGMA user_version"));
    return rs.eof() ? 0 : rs.field(0).toInt();
}

int migrate(SqlSession& db) {
    const int from = schemaVersion(db);
    if (from > latestVersion())
        throw AppError(err::OwnError,
                       QStringLiteral("データベースの版 (%1) はこのプログラムの版 (%2) より新しいため使えません。"
                                      "新しい版のプログラムを使ってください。")
                           .arg(from)
                           .arg(latestVersion()));
    if (from == latestVersion()) return from;
    try {
        db.transaction([&] {
            for (int version = from; version < latestVersion(); ++version) kSteps[version](db);
            db.execute(QStringLiteral("PRAGMA user_version = %1").arg(latestVersion()));
        });
    } catch (const AppError& e) {
        throw AppError(e.number(), QStringLiteral("データベースを版 %1 から版 %2 に更新できませんでした。"
                                                  "データベースは元のままです。(%3)")
                                       .arg(from)
                                       .arg(latestVersion())
                                       .arg(e.description()));
    }
    return from;
}

qint32 materialVersion(SqlSession& db) {
    Recordset rs = db.query(QStringLiteral("SELECT Version FROM T01_MATERIAL"));
    return rs.eof() ? 0 : qint32(rs.field(0).toLongLong());
}

void recordMaterialVersion(SqlSession& db, qint32 version) {
    db.execute(QStringLiteral("DELETE FROM T01_MATERIAL"));
    db.execute(QStringLiteral("INSERT INTO T01_MATERIAL (Version) VALUES (%1)").arg(version));
}

void replaceMaterial(SqlSession& db, const QStringList& materialStatements, qint32 version) {
    try {
        db.transaction([&] {
            for (const QString& table : kProblemTables) db.execute(QStringLiteral("DELETE FROM ") + table);
            for (const QString& statement : materialStatements) db.execute(statement);
            recordMaterialVersion(db, version);
        });
    } catch (const AppError& e) {
        throw AppError(e.number(), QStringLiteral("問題データを版 %1 に入れ替えられませんでした。"
                                                  "問題データは前のままです。(%2)")
                                       .arg(version)
                                       .arg(e.description()));
    }
}

}  // namespace quenor::schema
