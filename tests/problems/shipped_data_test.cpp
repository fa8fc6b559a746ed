/*
 * Tests prepareProgramDatabase, which creates or updates the player's encrypted database from a
 * shipped folder of material text files, a VERSION file and a quenor.ini of defaults. Each test
 * points the fake platform at a temporary home and at a writable copy of the shipped folder. It
 * then checks the returned DatabaseSetup and queries the database. The cases cover a first start,
 * a player's existing settings, a newer material replacing the problem tables, an equal or older
 * material left alone, a broken material kept out, and shipped data that cannot be used.
 */
#include "problems/ShippedData.h"

#include "core/Database.h"
#include "core/Migrations.h"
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

// A copy of the shipped data folder whose version and files a test changes.
class ShippedCopy {
public:
    // Copies only the material texts, VERSION and the default settings, so each test changes its
    // own copy and never the sources.
    ShippedCopy() {
        const QDir source(test::sourcePath(QStringLiteral("assets/data")));
        for (const QString& name : source.entryList(
                 {QStringLiteral("*.txt"), QStringLiteral("VERSION"), QStringLiteral("quenor.ini")}, QDir::Files))
            QFile::copy(source.filePath(name), dir_.filePath(name));
    }
    QString path() const { return dir_.path(); }
    // VERSION holds just the number followed by a newline.
    void setVersion(int version) { write(QStringLiteral("VERSION"), QByteArray::number(version) + '\n'); }
    void setDefaultPassword(const QString& password) {
        // Replaces the defaults with a single [database] section that holds only the password.
        write(QStringLiteral("quenor.ini"), "[database]\npassword=" + password.toUtf8() + '\n');
    }
    void write(const QString& name, const QByteArray& content) {
        QFile file(dir_.filePath(name));
        file.remove();
        // A failed ASSERT here returns only from this helper, not from the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    QTemporaryDir dir_;
};

class PrepareDatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    // Members are built in declaration order, so home exists before this path is formed inside it.
    // The folder itself is not created here.
    QString dataFolder = home.filePath(QStringLiteral("share/quenor-typing"));
    ShippedCopy shipped;
    test::FakePlatform fake;

    PrepareDatabaseTest() {
        // Points the code under test at the copied folder and the temporary home, so nothing
        // outside them is read or written.
        platform().programFolder = shipped.path();
        platform().dataFolder = dataFolder;
    }

    // Reads back the password that prepareProgramDatabase stored, or that the test wrote, in the
    // settings file.
    QString iniPassword() { return passwordInSettings(settingsPath()); }

    QStringList column(const QString& sql) {
        Recordset rs = Connection::open().openRecordset(sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString();
        return out;
    }

    // A player's file as an earlier release left it: version 0, a few
    // problem rows of its own, a user with one run and changed settings.
    void writeOldDatabase() {
        QDir().mkpath(dataFolder);
        // Writes the same key the database is created with, so prepareProgramDatabase can open the
        // old file.
        writeSettingsIfAbsent(dataFolder, QStringLiteral("r5k"));
        createEncryptedDatabase(
            databasePath(), QStringLiteral("r5k"),
            schema::baseSchemaStatements() +
                QStringList{QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Difficulty) VALUES (1, 'oldword', 3)"),
                            QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('たろう')"),
                            QStringLiteral("INSERT INTO T30_成績 (回数, UserID, 日付, 種別, Level, Clear, Score) "
                                           "VALUES (1, 1, '2026-11-30', 'WORD', 2, 'clear', 640.5)"),
                            QStringLiteral("UPDATE T50_KANRIMST SET SEON = 0, PreUserID = 1")});
    }
};

// The password comes from the shipped defaults, the settings file hides it from group and others,
// and the database is encrypted, filled and stamped with version 6.
TEST_F(PrepareDatabaseTest, TheFirstStartMakesSettingsFromTheDefaultsAndADatabaseKeyedWithThem) {
    shipped.setDefaultPassword(QStringLiteral("d3fault"));
    shipped.setVersion(6);
    const DatabaseSetup setup = prepareProgramDatabase(shipped.path());
    EXPECT_TRUE(setup.created);
    EXPECT_EQ(setup.materialVersion, 6);
    EXPECT_EQ(iniPassword(), QStringLiteral("d3fault"));
    EXPECT_EQ(QFile::permissions(settingsPath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    QFile file(databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with the text "SQLite format 3" in its first 16 bytes, so its
    // absence shows the file is encrypted.
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    EXPECT_FALSE(column(QStringLiteral("SELECT 問題 FROM T11_WORD")).isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT Version FROM T01_MATERIAL")), QStringList{QStringLiteral("6")});
    EXPECT_EQ(column(QStringLiteral("SELECT SERVERNAME FROM T50_KANRIMST")), QStringList{QStringLiteral("localhost")});
}

// Existing settings win over the shipped default, and Connection::open must succeed with them.
TEST_F(PrepareDatabaseTest, ANewDatabaseIsKeyedWithThePlayersOwnSettings) {
    writeSettingsIfAbsent(dataFolder, QStringLiteral("players-own"));
    EXPECT_TRUE(prepareProgramDatabase(shipped.path()).created);
    EXPECT_EQ(iniPassword(), QStringLiteral("players-own"));
    EXPECT_NO_THROW(Connection::open());
}

// Version 3 is newer than the old file's 0, so the schema is migrated from 0 and the problem
// tables are replaced. Names, runs and settings stay as they were.
TEST_F(PrepareDatabaseTest, ANewerMaterialReplacesTheProblemTablesAndKeepsUsersRunsAndSettings) {
    writeOldDatabase();
    shipped.setVersion(3);
    const DatabaseSetup setup = prepareProgramDatabase(shipped.path());
    EXPECT_FALSE(setup.created);
    EXPECT_EQ(setup.schemaFrom, 0);
    EXPECT_TRUE(setup.materialReplaced);
    EXPECT_TRUE(setup.materialProblem.isEmpty());
    const QStringList words = column(QStringLiteral("SELECT 問題 FROM T11_WORD"));
    EXPECT_FALSE(words.contains(QStringLiteral("oldword")));
    EXPECT_GT(words.size(), 100);
    // The old file gained the Japanese columns and the new material fills them.
    EXPECT_EQ(column(QStringLiteral("SELECT 表記 FROM T11_WORD WHERE 問題 = 'gakkou'")),
              QStringList{QStringLiteral("学校")});
    EXPECT_EQ(column(QStringLiteral("SELECT 読み FROM T12_STORY WHERE 問題 = 'watashi no chichi'")),
              QStringList{QStringLiteral("わたし の ちち")});
    EXPECT_EQ(column(QStringLiteral("SELECT 名前 FROM T20_名前")), QStringList{QStringLiteral("たろう")});
    EXPECT_EQ(column(QStringLiteral("SELECT Score FROM T30_成績")), QStringList{QStringLiteral("640.5")});
    EXPECT_EQ(column(QStringLiteral("SELECT SEON FROM T50_KANRIMST")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT Version FROM T01_MATERIAL")), QStringList{QStringLiteral("3")});
}

// After the upgrade to 3, a row is added by hand. Shipping 3 again or 2 must leave that row and
// the stored version untouched.
TEST_F(PrepareDatabaseTest, AMaterialThatIsNotNewerIsLeftAsItIs) {
    writeOldDatabase();
    shipped.setVersion(3);
    prepareProgramDatabase(shipped.path());
    Connection::open().execute(QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Difficulty) VALUES (9999, 'mine', 1)"));
    for (int version : {3, 2}) {
        shipped.setVersion(version);
        const DatabaseSetup setup = prepareProgramDatabase(shipped.path());
        EXPECT_FALSE(setup.materialReplaced);
        EXPECT_EQ(setup.materialVersion, 3);
        EXPECT_TRUE(column(QStringLiteral("SELECT 問題 FROM T11_WORD")).contains(QStringLiteral("mine")));
    }
}

// A duplicate word makes version 2 fail to load, so the old rows and version 0 stay and
// materialProblem carries the reason.
TEST_F(PrepareDatabaseTest, ABrokenNewerMaterialKeepsTheOldOneAndSaysWhy) {
    writeOldDatabase();
    shipped.setVersion(2);
    shipped.write(QStringLiteral("T11_WORD.txt"), "neko\nneko\n");  // a duplicate word
    const DatabaseSetup setup = prepareProgramDatabase(shipped.path());
    EXPECT_FALSE(setup.materialReplaced);
    EXPECT_FALSE(setup.materialProblem.isEmpty());
    EXPECT_EQ(setup.materialVersion, 0);
    EXPECT_EQ(column(QStringLiteral("SELECT 問題 FROM T11_WORD")), QStringList{QStringLiteral("oldword")});
    EXPECT_EQ(column(QStringLiteral("SELECT 名前 FROM T20_名前")), QStringList{QStringLiteral("たろう")});
}

TEST_F(PrepareDatabaseTest, MissingOrUnusableShippedDataIsAnError) {
    struct Case {
        const char* name;
        QByteArray version;
        QByteArray ini;
    };
    const Case cases[] = {
        {"version is not a number", "first\n", "[database]\npassword=r5k\n"},
        {"version is zero", "0\n", "[database]\npassword=r5k\n"},
        {"defaults without a password", "1\n", "[database]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the settings forces each case to read the shipped defaults.
        QFile::remove(settingsPath());
        shipped.write(QStringLiteral("VERSION"), c.version);
        shipped.write(QStringLiteral("quenor.ini"), c.ini);
        EXPECT_THROW(prepareProgramDatabase(shipped.path()), AppError);
        // A failure must not leave a half-made database behind.
        EXPECT_FALSE(QFile::exists(databasePath()));
    }
    // A VERSION file that is missing altogether is also an error.
    QFile::remove(QDir(shipped.path()).filePath(QStringLiteral("VERSION")));
    shipped.write(QStringLiteral("quenor.ini"), "[database]\npassword=r5k\n");
    EXPECT_THROW(prepareProgramDatabase(shipped.path()), AppError);
}

// The real shipped folder must carry a version of at least 1 and a default password.
TEST_F(PrepareDatabaseTest, TheShippedFolderOfTheSourcesIsUsable) {
    EXPECT_GE(shippedMaterialVersion(test::sourcePath(QStringLiteral("assets/data"))), 1);
    EXPECT_FALSE(shippedDefaultPassword(test::sourcePath(QStringLiteral("assets/data"))).isEmpty());
}

}  // namespace
