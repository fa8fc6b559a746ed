// Makes the program folder's database and settings file ready: creates them
// from the shipped data folder when absent, otherwise brings the database to
// the newest schema and material. Users, results and settings are kept.
//   quenor-dbtool <program folder> <shipped data folder> [password]
// The password of a new database is the one of the folder's quenor.ini, or,
// without one, the given password or the default settings' one.
#include "core/AppError.h"
#include "core/Database.h"
#include "core/Migrations.h"
#include "core/Platform.h"
#include "core/Schema.h"
#include "problems/ShippedData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (args.size() < 3 || args.size() > 4) {
        err << "usage: quenor-dbtool <program folder> <shipped data folder> [password]\n";
        return 2;
    }
    const QString folder = QDir(args.at(1)).absolutePath();
    const QString ini = QDir(folder).filePath(QStringLiteral("quenor.ini"));
    const QString iniPassword = quenor::passwordInSettings(ini);
    if (args.size() == 4) {
        const QString given = args.at(3);
        if (given.isEmpty()) {
            err << "quenor-dbtool: the password must not be empty\n";
            return 2;
        }
        if (!iniPassword.isEmpty() && given != iniPassword) {
            // The game keys the database with the settings' password: a file
            // keyed otherwise could never be opened.
            err << "quenor-dbtool: the password given differs from the one in " << ini << ".\n"
                << "Leave the password out to use the settings' one, or change " << ini << " first.\n";
            return 1;
        }
        QDir().mkpath(folder);
        if (iniPassword.isEmpty()) quenor::writeSettingsIfAbsent(folder, given);
    }
    quenor::Platform platform;
    platform.programFolder = folder;
    platform.dataFolder = folder;
    quenor::installPlatform(platform);
    try {
        QDir().mkpath(folder);
        const quenor::DatabaseSetup setup = quenor::prepareProgramDatabase(args.at(2));
        if (setup.created) out << "created " << quenor::databasePath() << "\n";
        if (setup.schemaFrom < quenor::schema::latestVersion())
            out << "schema of " << quenor::databasePath() << " moved from version " << setup.schemaFrom << " to "
                << quenor::schema::latestVersion() << "\n";
        if (setup.materialReplaced) out << "material replaced by version " << setup.materialVersion << "\n";
        if (!setup.materialProblem.isEmpty()) {
            err << "quenor-dbtool: " << setup.materialProblem << "\n";
            return 1;
        }
    } catch (const quenor::AppError& e) {
        quenor::releaseDatabase();
        if (e.number() == quenor::err::FileInUse && QFileInfo::exists(quenor::databasePath())) {
            // The game is running from this folder; it updates the file itself
            // at its next start, so the build goes on.
            err << "quenor-dbtool: " << e.description() << " (left as it is)\n";
            return 0;
        }
        err << "quenor-dbtool: " << e.description() << "\n";
        return 1;
    }
    quenor::releaseDatabase();
    return 0;
}
