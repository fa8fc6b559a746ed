#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quenor::test {

// A real program folder in a temporary directory: typDB.db (schema and
// management row, plus any extra statements) and quenor.ini with the
// password "r5k". With copyAssets, the SOUND and pic folders of the built
// program folder are copied in too.
class TempProgramFolder {
public:
    explicit TempProgramFolder(const QStringList& extraStatements = {}, bool copyAssets = false);
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// The program folder the build produced (assets, shipped database).
QString builtProgramFolder();
// A file of the source tree (test data, material).
QString sourcePath(const QString& relative);

}  // namespace quenor::test
