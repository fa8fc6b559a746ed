// Creates the program folder's database and settings file when they are
// absent; an existing database is never touched.
//   quenor-dbtool <program folder> [password]
#include "core/AppError.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (args.size() < 2) {
        err << "usage: quenor-dbtool <program folder> [password]\n";
        return 2;
    }
    // The value the set-up writes into quenor.ini when it creates it.
    const QString password = args.size() > 2 ? args.at(2) : QStringLiteral("r5k");
    try {
        if (quenor::createProgramDatabase(args.at(1), password))
            out << "created " << args.at(1) << "/typDB.db\n";
    } catch (const quenor::AppError& e) {
        err << "quenor-dbtool: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
