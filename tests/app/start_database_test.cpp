/*
 * Calls mbPrepareDatabase on a program folder whose data/ is copied from the shipped assets, with
 * the player's data folder in a separate temporary home. It checks the call's result, the files it
 * leaves and the message boxes recorded by the fake platform. The cases are a clean first start, a
 * settings password that no longer opens the database, and newer material that cannot be loaded.
 */
#include "app/StartDatabase.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// A program folder whose data/ is a copy of the shipped data.
class StartDatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir program;
    QTemporaryDir home;
    test::FakePlatform fake;
    DataPaths paths;

    StartDatabaseTest() {
        QDir().mkpath(program.filePath(QStringLiteral("data")));
        const QDir source(test::sourcePath(QStringLiteral("assets/data")));
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), program.filePath(QStringLiteral("data/") + name));
        paths.programFolder = program.path();
        // The player's folder under home is not created here; the first start must make it, with
        // the database and settings inside.
        paths.dataFolder = home.filePath(QStringLiteral("quenor-typing"));
        platform().programFolder = paths.programFolder;
        platform().dataFolder = paths.dataFolder;
    }
};

TEST_F(StartDatabaseTest, TheFirstStartMakesThePlayersDatabaseWithoutABox) {
    EXPECT_TRUE(mbPrepareDatabase(paths));
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_TRUE(QFile::exists(paths.databaseFile()));
    EXPECT_TRUE(QFile::exists(paths.settingsFile()));
}

TEST_F(StartDatabaseTest, AnUnusableDatabaseIsReportedAndStopsTheStart) {
    ASSERT_TRUE(mbPrepareDatabase(paths));
    releaseDatabase();
    // The settings now hold a password that does not open the database made by the first call, so
    // the second call must fail with one critical box.
    QSettings(paths.settingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("database/password"), QStringLiteral("wrong"));
    EXPECT_FALSE(mbPrepareDatabase(paths));
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown.at(0).prompt.startsWith(QStringLiteral("Error in:mbPrepareDatabase\r\n")));
    EXPECT_EQ(fake.messages.shown.at(0).icon, MsgIcon::Critical);
}

TEST_F(StartDatabaseTest, ANewerMaterialThatCannotBePutInIsReportedAndTheGameGoesOn) {
    ASSERT_TRUE(mbPrepareDatabase(paths));
    releaseDatabase();
    QFile version(program.filePath(QStringLiteral("data/VERSION")));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // VERSION is rewritten to 999 and a story file removed, so the newer material cannot be put
    // in; the start still returns true, with one warning box.
    version.write("999\n");
    version.close();
    QFile::remove(program.filePath(QStringLiteral("data/T12_STORY.txt")));
    EXPECT_TRUE(mbPrepareDatabase(paths));
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown.at(0).prompt.contains(QStringLiteral("前の問題データで続けます")));
    EXPECT_EQ(fake.messages.shown.at(0).icon, MsgIcon::Exclamation);
}

}  // namespace
