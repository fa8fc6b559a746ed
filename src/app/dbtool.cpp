// Creates the program folder's database and settings file when they are
// absent, with the problem material of the material folder; an existing
// database is never touched.
//   quenor-dbtool <program folder> <material folder> [password]
#include "core/AppError.h"
#include "core/Schema.h"
#include "problems/Material.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (args.size() < 3) {
        err << "usage: quenor-dbtool <program folder> <material folder> [password]\n";
        return 2;
    }
    const QString folder = args.at(1);
    // The value the set-up writes into quenor.ini when it creates it.
    const QString password = args.size() > 3 ? args.at(3) : QStringLiteral("r5k");
    try {
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("typDB.db")))) {
            // Still makes sure the settings file exists; the database stays.
            quenor::createProgramDatabase(folder, password);
            return 0;
        }
        // The material is read (and checked) only when a database is made.
        const QStringList material = quenor::material::materialStatements(quenor::material::loadMaterial(args.at(2)));
        if (quenor::createProgramDatabase(folder, password, material)) out << "created " << folder << "/typDB.db\n";
    } catch (const quenor::AppError& e) {
        err << "quenor-dbtool: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
