/*
 * Builds a new typDB.db from the base schema and the migration steps, plus a quenor.ini naming its
 * password. createProgramDatabase fills a temporary file and renames it to the real name only
 * after every statement has succeeded, so a half-built file never takes that name.
 */
#include "core/Schema.h"

#include "core/Database.h"
#include "core/Migrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace quenor {

QStringList schemaStatements() {
    // A fresh file goes through the same steps as an old one, so both agree.
    QStringList statements = schema::baseSchemaStatements();
    // Version 0 makes the later migrate() run every step, as it would for a file made before
    // versions were counted.
    statements.append(QStringLiteral("PRAGMA user_version = 0"));
    return statements;
}

void writeSettingsIfAbsent(const QString& folder, const QString& password) {
    QDir().mkpath(folder);
    const QString ini = QDir(folder).filePath(QStringLiteral("quenor.ini"));
    // An existing file is kept as it is, even when it names another password.
    if (QFileInfo::exists(ini)) return;
    QSettings settings(ini, QSettings::IniFormat);
    settings.setValue(QStringLiteral("database/password"), password);
    settings.sync();
    // The file holds the database password: only its owner reads it.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool createProgramDatabase(const QString& folder, const QString& password, const QStringList& extraStatements,
                           qint32 materialVersion) {
    const QString ini = QDir(folder).filePath(QStringLiteral("quenor.ini"));
    const QString existing = passwordInSettings(ini);
    if (!existing.isEmpty() && existing != password)
        throw AppError(
            err::Settings,
            QStringLiteral("設定ファイル '%1' のパスワードと違うパスワードではデータベースを作れません。").arg(ini));
    writeSettingsIfAbsent(folder, password);
    const QString db = QDir(folder).filePath(QStringLiteral("typDB.db"));
    // Checked after the ini is written, so a folder that already has a database still gets its
    // quenor.ini.
    if (QFileInfo::exists(db)) return false;
    const QString temporary = db + QStringLiteral(".new");
    // Drops any leftover temporary file so that the new database starts empty.
    QFile::remove(temporary);
    try {
        SqlSession file = SqlSession::create(temporary, password);
        file.transaction([&] {
            for (const QString& statement : schemaStatements()) file.execute(statement);
        });
        schema::migrate(file);
        file.transaction([&] {
            for (const QString& statement : extraStatements) file.execute(statement);
            schema::recordMaterialVersion(file, materialVersion);
        });
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    if (!QFile::rename(temporary, db)) {
        QFile::remove(temporary);
        throw AppError(err::FileInUse, QStringLiteral("ファイル '%1' を作成できません。").arg(db));
    }
    return true;
}

}  // namespace quenor
