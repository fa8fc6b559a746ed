/*
 * Builds a throwaway program folder: a database made by createProgramDatabase with the password
 * "r5k", plus the SOUND, pic/Typ and pic/menu folders. It can also copy in the assets of the built
 * program. Two helpers resolve paths from the build and source directories compiled in as macros.
 */
#include "support/TestProgram.h"

#include "core/Schema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace quenor::test {

namespace {
void copyTree(const QString& from, const QString& to) {
    // Only files are visited, in every subfolder, so empty folders are not copied.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite, so a file already in the target keeps its contents.
        QFile::copy(source, target);
    }
}
}  // namespace

TempProgramFolder::TempProgramFolder(const QStringList& extraStatements, bool copyAssets) {
    createProgramDatabase(dir_.path(), QStringLiteral("r5k"), extraStatements);
    QDir(dir_.path()).mkpath(QStringLiteral("SOUND"));
    QDir(dir_.path()).mkpath(QStringLiteral("pic/Typ"));
    QDir(dir_.path()).mkpath(QStringLiteral("pic/menu"));
    // The empty folders are created first, so pic/Typ and pic/menu exist even without copyAssets.
    if (copyAssets) {
        for (const char* sub : {"SOUND", "pic"})
            copyTree(QDir(builtProgramFolder()).filePath(QString::fromLatin1(sub)),
                     QDir(dir_.path()).filePath(QString::fromLatin1(sub)));
    }
}

QString TempProgramFolder::file(const QString& relative) const {
    return QDir(dir_.path()).filePath(relative);
}

QString builtProgramFolder() {
    return QStringLiteral(QUENOR_PROGRAM_DIR);
}

QString sourcePath(const QString& relative) {
    return QDir(QStringLiteral(QUENOR_SOURCE_DIR)).filePath(relative);
}

}  // namespace quenor::test
