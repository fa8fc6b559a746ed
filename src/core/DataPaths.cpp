/*
 * Works out where the program reads its shipped material and where it keeps the player's data,
 * then builds file paths inside those folders. resolveDataPaths makes every decision once, from
 * the executable's folder; the DataPaths members only join fixed names onto the chosen folders,
 * and describeDataPaths prints the result.
 */
#include "core/DataPaths.h"

#include <QDir>
#include <QFileInfo>

namespace quenor {

QString DataPaths::shippedFolder() const {
    return QDir(programFolder).filePath(QStringLiteral("data"));
}

QString DataPaths::databaseFile() const {
    return QDir(dataFolder).filePath(QStringLiteral("typDB.db"));
}

QString DataPaths::settingsFile() const {
    return QDir(dataFolder).filePath(QStringLiteral("quenor.ini"));
}

DataPaths resolveDataPaths(const QString& executableFolder, const QString& installedDataFolder,
                           const QString& userDataHome) {
    const QDir exe(executableFolder);
    DataPaths paths;
    // A pic/ subfolder marks the executable's folder as the program folder. Otherwise
    // installedDataFolder is resolved against the executable's folder, so a relative
    // "../share/quenor-typing" from /usr/bin becomes /usr/share/quenor-typing.
    paths.programFolder = QFileInfo(exe.filePath(QStringLiteral("pic"))).isDir()
                              ? exe.absolutePath()
                              : QDir::cleanPath(QDir(executableFolder).absoluteFilePath(installedDataFolder));
    // Both conditions must hold. A writable folder without typDB.db, or a typDB.db in a read-only
    // folder, sends the player's data to quenor-typing/ under userDataHome.
    paths.portable =
        QFileInfo(exe.absolutePath()).isWritable() && QFileInfo::exists(exe.filePath(QStringLiteral("typDB.db")));
    paths.dataFolder = paths.portable ? exe.absolutePath()
                                      : QDir::cleanPath(QDir(userDataHome).filePath(QStringLiteral("quenor-typing")));
    return paths;
}

QString describeDataPaths(const DataPaths& paths) {
    const QString mode = paths.portable ? QStringLiteral("portable (data beside the executable)")
                                        : QStringLiteral("installed (data per user)");
    return QStringLiteral(
               "mode:         %1\n"
               "program data: %2\n"
               "shipped data: %3\n"
               "database:     %4\n"
               "settings:     %5\n")
        .arg(mode, paths.programFolder, paths.shippedFolder(), paths.databaseFile(), paths.settingsFile());
}

}  // namespace quenor
