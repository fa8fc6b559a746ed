/*
 * Prepares the player's database from the shipped data folder. The material version comes from the
 * folder's VERSION file and the default password from its quenor.ini, and each throws AppError
 * when absent or unusable. prepareProgramDatabase writes the player's settings first. It then
 * either creates the database from the loaded material statements, or migrates the existing one
 * and swaps in newer material, and reports what happened in a DatabaseSetup.
 */
#include "problems/ShippedData.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Migrations.h"
#include "core/Platform.h"
#include "core/Schema.h"
#include "problems/Material.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quenor {

qint32 shippedMaterialVersion(const QString& shippedFolder) {
    const QString path = QDir(shippedFolder).filePath(QStringLiteral("VERSION"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
    bool ok = false;
    // The whole file is read and trimmed, so " 7\n" gives 7, while "0", "-3" or "v7" fail the
    // check below.
    const qint32 version = QString::fromUtf8(file.readAll()).trimmed().toInt(&ok);
    if (!ok || version < 1)
        throw AppError(err::OwnError, QStringLiteral("ファイル '%1' に問題データの版がありません。").arg(path));
    return version;
}

QString shippedDefaultPassword(const QString& shippedFolder) {
    const QString path = QDir(shippedFolder).filePath(QStringLiteral("quenor.ini"));
    const QString password = passwordInSettings(path);
    if (password.isEmpty())
        throw AppError(err::Settings,
                       QStringLiteral("既定の設定ファイル '%1' にデータベースのパスワードがありません。").arg(path));
    return password;
}

DatabaseSetup prepareProgramDatabase(const QString& shippedFolder) {
    DatabaseSetup setup;
    const QString folder = QFileInfo(databasePath()).path();
    // Settings come before the database so a new file can be keyed with databasePassword(). An
    // existing settings file is never replaced, and the default password is read only when the
    // settings file is absent.
    if (!QFileInfo::exists(settingsPath())) writeSettingsIfAbsent(folder, shippedDefaultPassword(shippedFolder));
    // Read before any file is made, so a bad VERSION throws with nothing created.
    const qint32 shipped = shippedMaterialVersion(shippedFolder);
    if (!QFileInfo::exists(databasePath())) {
        const QStringList material = material::materialStatements(material::loadMaterial(shippedFolder));
        setup.created = createProgramDatabase(folder, databasePassword(), material, shipped);
        // A new file is already at the newest schema, so that is the version reported.
        setup.schemaFrom = schema::latestVersion();
        setup.materialVersion = shipped;
        return setup;
    }
    SqlSession db = SqlSession::program();
    setup.schemaFrom = schema::migrate(db);
    setup.materialVersion = schema::materialVersion(db);
    // Equal or older shipped material leaves the file untouched: shipped 4 against stored 4
    // returns here with materialReplaced false.
    if (shipped <= setup.materialVersion) return setup;
    // Loading sits inside the try, so any AppError from reading or replacing the material only
    // lands in materialProblem, and materialVersion keeps the stored number. On the new-file path
    // the same errors are fatal.
    try {
        schema::replaceMaterial(db, material::materialStatements(material::loadMaterial(shippedFolder)), shipped);
        setup.materialReplaced = true;
        setup.materialVersion = shipped;
    } catch (const AppError& e) {
        setup.materialProblem = e.description();
    }
    return setup;
}

}  // namespace quenor
