/*
 * Runs the built database tool as a child process on a temporary folder, with the shipped data
 * folder and an optional password as arguments. It then checks the tool's exit code, its output,
 * the files it leaves, and whether the game's own Connection::open succeeds there. The tests pin
 * down how the password in quenor.ini and a given password must agree. An existing settings file
 * decides, a missing one is written with the given or the shipped password, and a conflicting one
 * stops the tool before any database is made.
 */
#include "core/Database.h"
#include "core/Schema.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString output;
};

class DbToolTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // Arguments are the target folder, the shipped data folder, then extra, so an optional
    // password goes third; merged channels put error text into output as well.
    ToolRun runTool(const QStringList& extra = {}) {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(QUENOR_DBTOOL),
                   QStringList{folder.path(), test::sourcePath(QStringLiteral("assets/data"))} + extra);
        // EXPECT rather than ASSERT, so a timeout is reported and the exit code and output are
        // still returned.
        EXPECT_TRUE(tool.waitForFinished(60000));
        return {tool.exitCode(), QString::fromUtf8(tool.readAll())};
    }

    void writeIni(const QString& password) {
        // The temporary QSettings is destroyed at the end of the statement, which writes the value
        // to disk before the tool runs.
        QSettings(folder.filePath(QStringLiteral("quenor.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("database/password"), password);
    }

    // The database opens with the folder's settings, as the game opens it.
    bool opensWithTheSettings() {
        test::FakePlatform fake(folder.path());
        try {
            Connection::open();
            return true;
        } catch (const AppError&) {
            // Only AppError counts as a failed open; any other exception still fails the test.
            return false;
        }
    }
};

TEST_F(DbToolTest, ANewDatabaseIsKeyedWithThePasswordOfAnExistingSettingsFile) {
    writeIni(QStringLiteral("not-the-default"));
    const ToolRun run = runTool();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("typDB.db"))));
    EXPECT_EQ(passwordInSettings(folder.filePath(QStringLiteral("quenor.ini"))), QStringLiteral("not-the-default"));
    EXPECT_TRUE(opensWithTheSettings());
}

TEST_F(DbToolTest, WithoutSettingsTheGivenOrTheDefaultPasswordIsWrittenAndUsed) {
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("given-one")}}) {
        SCOPED_TRACE(extra.join(u' ').toStdString());
        // Each pass starts from an empty folder, so the second pass cannot reuse the first pass's
        // settings or database.
        QFile::remove(folder.filePath(QStringLiteral("quenor.ini")));
        QFile::remove(folder.filePath(QStringLiteral("typDB.db")));
        const ToolRun run = runTool(extra);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(passwordInSettings(folder.filePath(QStringLiteral("quenor.ini"))),
                  extra.isEmpty() ? passwordInSettings(test::sourcePath(QStringLiteral("assets/data/quenor.ini")))
                                  : QStringLiteral("given-one"));
        EXPECT_TRUE(opensWithTheSettings());
    }
}

TEST_F(DbToolTest, APasswordThatDiffersFromTheSettingsIsRefusedClearly) {
    writeIni(QStringLiteral("mine"));
    // r5k differs from the stored mine, so the tool must exit with 1, name the settings path and
    // leave both files as they were.
    const ToolRun run = runTool({QStringLiteral("r5k")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("differs from the one in"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(folder.filePath(QStringLiteral("quenor.ini"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("typDB.db"))));
    EXPECT_EQ(passwordInSettings(folder.filePath(QStringLiteral("quenor.ini"))), QStringLiteral("mine"));
    // The same password as the settings is fine.
    EXPECT_EQ(runTool({QStringLiteral("mine")}).exitCode, 0);
    EXPECT_TRUE(opensWithTheSettings());
}

TEST_F(DbToolTest, AnExistingDatabaseKeepsItsUsersAndRunsWhenTheToolRunsAgain) {
    ASSERT_EQ(runTool().exitCode, 0);
    {
        test::FakePlatform fake(folder.path());
        Connection::open().execute(QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('たろう')"));
    }
    const ToolRun again = runTool();
    EXPECT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_FALSE(again.output.contains(QStringLiteral("created")));
    test::FakePlatform fake(folder.path());
    Recordset rs = Connection::open().openRecordset(QStringLiteral("SELECT 名前 FROM T20_名前"));
    // Exactly one row with the same name shows the second run kept the table and its contents.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("たろう"));
}

}  // namespace
