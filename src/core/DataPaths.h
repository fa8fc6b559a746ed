#pragma once

#include <QString>

namespace quenor {

// Where the program reads and writes.
//  - Read-only program data (SOUND/, pic/, data/): the executable's own
//    folder when it holds pic/ (the build's program folder), otherwise the
//    installed data folder (share/quenor-typing).
//  - The player's data (typDB.db, quenor.ini): beside the executable when
//    that folder is writable and already holds a typDB.db (portable mode,
//    as the build's program folder is), otherwise quenor-typing/ under the
//    user's data home ($XDG_DATA_HOME, ~/.local/share).
struct DataPaths {
    QString programFolder;
    QString dataFolder;
    bool portable = false;

    // The shipped problem material, its version and the default settings.
    QString shippedFolder() const;
    QString databaseFile() const;
    QString settingsFile() const;
};

DataPaths resolveDataPaths(const QString& executableFolder, const QString& installedDataFolder,
                           const QString& userDataHome);

// Every path above, one per line, for `quenor-typing --paths`.
QString describeDataPaths(const DataPaths& paths);

}  // namespace quenor
