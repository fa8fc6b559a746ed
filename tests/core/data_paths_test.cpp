/*
 * Checks resolveDataPaths, which takes a program folder, a share path relative to it and a home
 * folder, and decides whether the program runs portable. A folder that holds the database and can
 * be written keeps player data beside the program. Otherwise player data goes to quenor-typing
 * under home, and in the installed layout the program folder becomes the share folder. The fixture
 * builds each layout inside one temporary root.
 */
#include "core/DataPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

class DataPathsTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home/.local/share"));

    QString make(const QString& relative) {
        QDir().mkpath(root.filePath(relative));
        return root.filePath(relative);
    }
    // Opening for writing creates an empty file; an ASSERT inside a void helper ends only the
    // helper, not the test.
    void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(DataPathsTest, TheBuildsProgramFolderIsPortable) {
    const QString folder = make(QStringLiteral("build/QuenorTyping"));
    make(QStringLiteral("build/QuenorTyping/pic"));
    touch(folder + QStringLiteral("/typDB.db"));
    // The relative share path does not exist here, yet the folder counts as portable because it
    // holds typDB.db and can be written.
    const DataPaths paths = resolveDataPaths(folder, QStringLiteral("../../share/quenor-typing"), home);
    EXPECT_TRUE(paths.portable);
    EXPECT_EQ(paths.programFolder, folder);
    EXPECT_EQ(paths.dataFolder, folder);
    EXPECT_EQ(paths.databaseFile(), folder + QStringLiteral("/typDB.db"));
    EXPECT_EQ(paths.shippedFolder(), folder + QStringLiteral("/data"));
}

TEST_F(DataPathsTest, AnInstalledProgramReadsItsShareFolderAndKeepsPlayerDataInTheUsersHome) {
    const QString exe = make(QStringLiteral("usr/lib/quenor-typing"));
    make(QStringLiteral("usr/share/quenor-typing/pic"));
    // usr/lib/quenor-typing plus ../../share/quenor-typing resolves to usr/share/quenor-typing,
    // which becomes the program folder.
    const DataPaths paths = resolveDataPaths(exe, QStringLiteral("../../share/quenor-typing"), home);
    EXPECT_FALSE(paths.portable);
    EXPECT_EQ(paths.programFolder, root.filePath(QStringLiteral("usr/share/quenor-typing")));
    EXPECT_EQ(paths.dataFolder, home + QStringLiteral("/quenor-typing"));
    EXPECT_EQ(paths.settingsFile(), home + QStringLiteral("/quenor-typing/quenor.ini"));
}

TEST_F(DataPathsTest, AProgramFolderWithoutADatabaseOrNotWritableIsNotPortable) {
    const QString folder = make(QStringLiteral("QuenorTyping"));
    make(QStringLiteral("QuenorTyping/pic"));
    // First without typDB.db: not portable even though the folder can be written.
    EXPECT_FALSE(resolveDataPaths(folder, QStringLiteral("../share"), home).portable);
    touch(folder + QStringLiteral("/typDB.db"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Checked while the folder is read-only, since a root user writes regardless and the
    // expectations would not hold.
    const bool writableAnyway = QFileInfo(folder).isWritable();  // root writes everywhere
    const DataPaths paths = resolveDataPaths(folder, QStringLiteral("../share"), home);
    // Write permission is restored before any skip or check, so the temporary root can still be
    // removed.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (writableAnyway) GTEST_SKIP() << "running as root: every folder is writable";
    EXPECT_FALSE(paths.portable);
    EXPECT_EQ(paths.programFolder, folder);
    EXPECT_EQ(paths.dataFolder, home + QStringLiteral("/quenor-typing"));
}

TEST_F(DataPathsTest, TheDescriptionNamesEveryPath) {
    const DataPaths paths = resolveDataPaths(make(QStringLiteral("usr/lib/quenor-typing")),
                                             QStringLiteral("../../share/quenor-typing"), home);
    const QString text = describeDataPaths(paths);
    for (const QString& path : {paths.programFolder, paths.shippedFolder(), paths.databaseFile(), paths.settingsFile()})
        EXPECT_TRUE(text.contains(path)) << path.toStdString();
}

}  // namespace
