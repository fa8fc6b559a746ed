/*
 * Finds this run's folders and prepares the database at start-up. currentDataPaths combines the
 * executable's folder, the build-set relative data path and the user's writable data location.
 * mbPrepareDatabase then creates the data folder and runs prepareProgramDatabase on the shipped
 * folder.
 */
#include "app/StartDatabase.h"

#include "app/InstallDirs.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/MessageBox.h"
#include "problems/ShippedData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quenor {

namespace {
// The executable's folder, also before the application object exists.
QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // /proc/self/exe is the Linux link to the running executable, resolved here to its folder.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}
}  // namespace

DataPaths currentDataPaths() {
    // Where the installed executable finds share/quenor-typing, set by the build.
    return resolveDataPaths(executableFolder(), QStringLiteral(QUENOR_INSTALLED_DATA_RELATIVE),
                            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

bool mbPrepareDatabase(const DataPaths& paths) {
    try {
        QDir().mkpath(paths.dataFolder);
        const DatabaseSetup setup = prepareProgramDatabase(paths.shippedFolder());
        // A material problem is only reported: the function still returns true.
        if (!setup.materialProblem.isEmpty())
            giMsgBox(QStringLiteral("新しい問題データを入れられませんでした。前の問題データで続けます。") + CrLf +
                         setup.materialProblem,
                     1);
        return true;
    } catch (const AppError& e) {
        releaseDatabase();
        giMsgBox(errorTextA(QStringLiteral("mbPrepareDatabase"), e.description()));
        return false;
    }
}

}  // namespace quenor
