#include "core/Schema.h"

#include "core/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quenor {

QStringList schemaStatements() {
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

bool createProgramDatabase(const QString& folder, const QString& password, const QStringList& extraStatements) {
    QDir().mkpath(folder);
    const QString ini = QDir(folder).filePath(QStringLiteral("quenor.ini"));
    if (!QFileInfo::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("database/password"), password);
        settings.sync();
    }
    const QString db = QDir(folder).filePath(QStringLiteral("typDB.db"));
    if (QFileInfo::exists(db)) return false;
    createEncryptedDatabase(db, password, schemaStatements() + extraStatements);
    return true;
}

}  // namespace quenor
