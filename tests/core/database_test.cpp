/*
 * Tests the encrypted program database through Connection::open, Recordset navigation, gbDLookUp,
 * createProgramDatabase, openDatabaseEarly and releaseDatabase, plus the SQL literal helpers. Each
 * DatabaseTest case starts from a TempProgramFolder seeded with three T20_名前 rows and a
 * FakePlatform built on that folder. Message boxes shown during a case are recorded in
 * fake.messages, which the cases inspect. An open connection holds an exclusive flock on typDB.db,
 * so cases call releaseDatabase before changing the settings or the file. Otherwise the next open
 * would reuse the held connection instead of reading them again.
 */
#include "core/Database.h"
#include "core/Lookup.h"
#include "core/Schema.h"
#include "core/SqlLiterals.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QDate>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace quenor;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    // The three rows are inserted in this order, so the cases expect 'a', 'b' and 'c' to get
    // [User-ID] 1, 2 and 3, and the next inserted name to get 4.
    test::TempProgramFolder folder{{QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('a')"),
                                    QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('b')"),
                                    QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('c')")}};
    // Members are built in declaration order, so folder already exists when its path is passed
    // here; the code under test finds typDB.db and quenor.ini through this platform.
    test::FakePlatform fake{folder.path()};

    // Releases first so Connection::open really reopens the file and reads the settings again.
    // Returns the AppError number, or 0 when the open succeeds.
    qint32 errorNumberOfOpen() {
        releaseDatabase();
        try {
            Connection::open();
        } catch (const AppError& e) {
            return e.number();
        }
        return 0;
    }
};

// A plain SQLite file begins with the "SQLite format 3" header, so its absence in the first 16
// bytes shows the file is encrypted on disk. The Connection then checks the one management row a
// new file carries.
TEST_F(DatabaseTest, TheFileIsEncryptedAndCarriesTheManagementRow) {
    QFile file(folder.file(QStringLiteral("typDB.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    Connection db = Connection::open();
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM T50_KANRIMST"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("kanrikey")).toInt(), 0);
    EXPECT_EQ(rs.field(QStringLiteral("BGMON")).toInt(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("SEON")).toInt(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("QMODE")).toInt(), 0);
    EXPECT_EQ(rs.field(QStringLiteral("PreUserID")).toInt(), 0);
    EXPECT_EQ(rs.field(QStringLiteral("SERVERNAME")).toString(), QStringLiteral("localhost"));
    EXPECT_EQ(rs.field(QStringLiteral("PORTNO")).toInt(), 8080);
    EXPECT_EQ(rs.field(QStringLiteral("PATH")).toString(), QStringLiteral("/typing/regist.asp"));
}

// PORTNO is changed to 81 first. A false return plus PORTNO still reading 81 rather than the
// default 8080 shows the existing file was kept, not replaced.
TEST_F(DatabaseTest, CreatingTheProgramDatabaseNeverOverwritesOne) {
    Connection::open().execute(QStringLiteral("UPDATE T50_KANRIMST SET PORTNO = 81"));
    releaseDatabase();
    EXPECT_FALSE(createProgramDatabase(folder.path(), QStringLiteral("r5k")));
    qint32 port = 0;
    EXPECT_TRUE(gbDLookUp(QStringLiteral("SELECT PORTNO FROM T50_KANRIMST"), &port));
    EXPECT_EQ(port, 81);
}

// The states follow one another in one file and one settings file, so each block leaves the
// settings as the next check needs them.
TEST_F(DatabaseTest, OpeningFailsClearlyForEveryUnusableFile) {
    // Wrong password in the settings.
    {
        // The braces end the QSettings object, which writes the change to quenor.ini before the
        // open reads it.
        QSettings ini(folder.file(QStringLiteral("quenor.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/password"), QStringLiteral("wrong"));
    }
    // A wrong key leaves the file unreadable as a database, reported as err::NotADatabase rather
    // than as a settings problem.
    EXPECT_EQ(errorNumberOfOpen(), err::NotADatabase);
    // No password at all.
    {
        QSettings ini(folder.file(QStringLiteral("quenor.ini")), QSettings::IniFormat);
        ini.remove(QStringLiteral("database/password"));
    }
    // With the key absent, the failure is reported as err::Settings.
    EXPECT_EQ(errorNumberOfOpen(), err::Settings);
    {
        QSettings ini(folder.file(QStringLiteral("quenor.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/password"), QStringLiteral("r5k"));
    }
    // The correct key again proves the earlier failed opens left the file usable.
    EXPECT_EQ(errorNumberOfOpen(), 0);
    // Another process holds the file.
    releaseDatabase();
    const int other = ::open(QFile::encodeName(folder.file(QStringLiteral("typDB.db"))).constData(), O_RDWR);
    // An exclusive non-blocking flock through a separate descriptor. ASSERT, because without this
    // lock the FileInUse check below would test nothing.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errorNumberOfOpen(), err::FileInUse);
    ::close(other);
    // Closing the descriptor drops its flock, so the same open now succeeds.
    EXPECT_EQ(errorNumberOfOpen(), 0);
    // The file is gone.
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    // No connection holds the file and it is gone, so the open reports err::FileNotFound instead
    // of creating a new database.
    EXPECT_EQ(errorNumberOfOpen(), err::FileNotFound);
}

// True when a fresh descriptor cannot take an exclusive non-blocking flock. flock locks belong to
// each open file description, so a new open in this same process still conflicts with the lock of
// the program's connection. The path must exist: if ::open fails, flock on -1 fails as well and
// the result reads true.
bool lockedByUs(const QString& path) {
    const int other = ::open(QFile::encodeName(path).constData(), O_RDWR);
    const bool locked = ::flock(other, LOCK_EX | LOCK_NB) != 0;
    ::close(other);
    return locked;
}

TEST_F(DatabaseTest, AnEarlyOpenIsTakenOverOnlyForTheSameFileAndLeavesFailuresToTheFirstUse) {
    const QString db = folder.file(QStringLiteral("typDB.db"));
    // Starts at -1 because gbDLookUp leaves the receiver untouched when nothing comes, so a failed
    // lookup is not mistaken for a count.
    auto usersSeen = [] {
        qint32 count = -1;
        gbDLookUp(QStringLiteral("SELECT count(*) FROM T20_名前"), &count);
        return count;
    };
    auto setPassword = [&](const QString& password) {
        QSettings ini(folder.file(QStringLiteral("quenor.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/password"), password);
    };
    // No connection is open, so each openDatabaseEarly below is the first open.
    releaseDatabase();

    // The early connection is the one the program goes on with: the
    // settings are not read again.
    openDatabaseEarly(db, QStringLiteral("r5k"));
    // The key is changed after the early open. The lookup still seeing 3 rows shows the early
    // connection was taken over and the settings were not read again.
    setPassword(QStringLiteral("changed"));
    EXPECT_EQ(usersSeen(), 3);
    // Locked while the early connection lives, unlocked after release: the release closes it.
    EXPECT_TRUE(lockedByUs(db));
    releaseDatabase();
    EXPECT_FALSE(lockedByUs(db));
    // Restores the working key for the steps that follow.
    setPassword(QStringLiteral("r5k"));

    // A wrong key early is no error: the first use opens with the settings.
    openDatabaseEarly(db, QStringLiteral("wrong"));
    // The early open with the wrong key gives no usable connection. The first lookup opens with
    // the settings' key and sees the 3 rows, and no box is shown, as the final check confirms.
    EXPECT_EQ(usersSeen(), 3);
    releaseDatabase();

    // An early open of another file is dropped with its lock.
    const QString copy = folder.file(QStringLiteral("copy.db"));
    // ASSERT, because the early open below must target a real file other than typDB.db.
    ASSERT_TRUE(QFile::copy(db, copy));
    openDatabaseEarly(copy, QStringLiteral("r5k"));
    // Connection::open targets typDB.db, which differs from the early file. The early connection
    // is dropped, so the insert lands in typDB.db and makes 4 rows there, and copy.db ends up
    // unlocked.
    Connection::open().execute(QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('d')"));
    EXPECT_EQ(usersSeen(), 4);
    EXPECT_FALSE(lockedByUs(copy));
    releaseDatabase();

    // A release before the first use drops the early connection too.
    openDatabaseEarly(db, QStringLiteral("r5k"));
    releaseDatabase();
    EXPECT_FALSE(lockedByUs(db));
    // None of the steps above, including the wrong-key early open, put up an error box.
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

// db stays alive to the end of the test, so its lock is still held while a second descriptor tries
// the exclusive flock.
TEST_F(DatabaseTest, TheOpenConnectionKeepsOtherProcessesOut) {
    Connection db = Connection::open();
    const int other = ::open(QFile::encodeName(folder.file(QStringLiteral("typDB.db"))).constData(), O_RDWR);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

TEST_F(DatabaseTest, SnapshotWalksRowsAndReadsFieldsByPositionOrName) {
    Connection db = Connection::open();
    // The column list spans lines and uses a bracketed name. The lookup by "user-id" below matches
    // it without the brackets and in other case.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT 名前,\n[User-ID]\nFROM T20_名前 ORDER BY 名前"));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("a"));
    EXPECT_EQ(rs.field(QStringLiteral("user-id")).toInt(), 1);
    // Rows are ordered by 名前, so the second row is 'b' with [User-ID] 2.
    rs.moveNext();
    EXPECT_EQ(rs.field(1).toInt(), 2);
    rs.moveLast();
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("c"));
    // From the last row (index 2), move(-2) lands on row 0, 'a'. move(3) then runs past the end to
    // eof, where reading a field throws.
    rs.move(-2);
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("a"));
    rs.move(3);
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field(0), AppError);
    // Back on a valid row, an unknown field name throws as well.
    rs.moveFirst();
    EXPECT_THROW(rs.field(QStringLiteral("nope")), AppError);
}

TEST_F(DatabaseTest, AFailingWriteChangesNothing) {
    Connection db = Connection::open();
    // An unknown column makes the insert fail, and no row is stored.
    EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO T20_名前 (名前, Nope) VALUES ('x', 1)")), AppError);
    // A second statement smuggled behind the first is refused as a whole.
    EXPECT_THROW(db.execute(QStringLiteral("UPDATE T50_KANRIMST SET PORTNO = 1; DELETE FROM T20_名前")), AppError);
    // Still 3 rows and PORTNO still 8080 after both refusals, so the UPDATE before the semicolon
    // was not applied either.
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT * FROM T20_名前")).recordCount(), 3);
    qint32 port = 0;
    gbDLookUp(QStringLiteral("SELECT PORTNO FROM T50_KANRIMST"), &port);
    EXPECT_EQ(port, 8080);
}

TEST_F(DatabaseTest, ANameWithAnApostropheIsStoredAndFound) {
    const QString name = QStringLiteral("O'Brien");
    Connection db = Connection::open();
    // gsSqlEscape doubles the apostrophe so the literal stays closed. The row gets [User-ID] 4,
    // after the three rows of the folder.
    db.execute(QStringLiteral("INSERT INTO T20_名前\n(名前)\nVALUES ('") + gsSqlEscape(name) + QStringLiteral("')"));
    qint16 id = 0;
    EXPECT_TRUE(gbDLookUp(
        QStringLiteral("SELECT [User-ID]\nFROM T20_名前\nWHERE 名前='") + gsSqlEscape(name) + QStringLiteral("'"),
        &id));
    EXPECT_EQ(id, 4);
}

TEST_F(DatabaseTest, LookupReturnsFirstOrLastRowAndKeepsTheReceiverWhenNothingComes) {
    const QString ids = QStringLiteral("SELECT [User-ID] FROM T20_名前 ORDER BY [User-ID]");
    qint16 value = 99;
    // With ids ordered 1..3, the default takes the first row (1), true takes the last (3), and
    // with no receiver the call only reports whether a row came.
    EXPECT_TRUE(gbDLookUp(ids, &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(gbDLookUp(ids, &value, true));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(gbDLookUp(ids));
    value = 99;
    // No row matches, so the call returns false and value keeps 99.
    EXPECT_FALSE(gbDLookUp(QStringLiteral("SELECT [User-ID] FROM T20_名前 WHERE 名前='zz'"), &value));
    EXPECT_EQ(value, 99);
    QString text;
    // A QString receiver takes a text column.
    EXPECT_TRUE(gbDLookUp(QStringLiteral("SELECT SERVERNAME FROM T50_KANRIMST"), &text));
    EXPECT_EQ(text, QStringLiteral("localhost"));
    // None of these outcomes, the empty result included, shows a message.
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(DatabaseTest, LookupFailuresShowTheErrGbDLookUpBox) {
    // Sets PreUserID to null through a differently cased table name, so the first case reads a
    // null.
    Connection::open().execute(QStringLiteral("UPDATE T50_KanriMST SET PreUserID = null"));
    struct Case {
        const char* name;
        QString statement;
    };
    const Case cases[] = {
        {"null into a number", QStringLiteral("SELECT PreUserID\n  FROM T50_KanriMST\n WHERE KanriKey = 0\n")},
        {"overflow", QStringLiteral("SELECT 40000")},
        {"bad statement", QStringLiteral("SELECT Nope FROM T50_KANRIMST")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the size check counts only this case's box.
        fake.messages.shown.clear();
        qint16 value = 7;
        EXPECT_FALSE(gbDLookUp(c.statement, &value));
        // Every failure leaves the receiver at 7 and shows exactly one critical box whose prompt
        // begins with the Err_gbDLookUp heading.
        EXPECT_EQ(value, 7);
        ASSERT_EQ(fake.messages.shown.size(), 1);
        EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:Err_gbDLookUp\r\n")));
        EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("エラー"));
        EXPECT_EQ(fake.messages.shown[0].icon, MsgIcon::Critical);
    }
    // A missing file fails the same way.
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    fake.messages.shown.clear();
    // With the file removed, the lookup's own open fails, and it too ends in one box.
    EXPECT_FALSE(gbDLookUp(QStringLiteral("SELECT 1")));
    ASSERT_EQ(fake.messages.shown.size(), 1);
}

TEST(SqlLiterals, BlankValuesBecomeNullAndNumbersPlainDecimal) {
    // Blank strings (empty or only spaces) and invalid variants become null. Numbers print in
    // plain decimal with no trailing zeros: float(200/3) gives 66.66666, 50.0f gives 50, 0.5f
    // gives 0.5.
    EXPECT_EQ(gsSqlValue(QString()), QStringLiteral("null"));
    EXPECT_EQ(gsSqlValue(QStringLiteral("   ")), QStringLiteral("null"));
    EXPECT_EQ(gsSqlValue(QVariant()), QStringLiteral("null"));
    EXPECT_EQ(gsSqlValue(0), QStringLiteral("0"));
    EXPECT_EQ(gsSqlValue(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(gsSqlValue(-12), QStringLiteral("-12"));
    EXPECT_EQ(gsSqlValue(QVariant(float(200.0 / 3.0))), QStringLiteral("66.66666"));
    EXPECT_EQ(gsSqlValue(QVariant(50.0f)), QStringLiteral("50"));
    EXPECT_EQ(gsSqlValue(QVariant(0.5f)), QStringLiteral("0.5"));
    EXPECT_EQ(gsSqlValue(QVariant(0.1)), QStringLiteral("0.1"));
    EXPECT_EQ(gsSqlDate(QVariant()), QStringLiteral("null"));
    EXPECT_EQ(gsSqlDate(QStringLiteral(" ")), QStringLiteral("null"));
    // Dates use the #yyyy-mm-dd# form, the form toSqliteDialect is tested to turn into quoted ISO
    // text.
    EXPECT_EQ(gsSqlDate(QDate(2026, 1, 5)), QStringLiteral("#2026-01-05#"));
    // gbIsBlank: text of only whitespace is blank; the number 0 and text with any other character
    // are not.
    EXPECT_TRUE(gbIsBlank(QStringLiteral("  ")));
    EXPECT_FALSE(gbIsBlank(0));
    EXPECT_FALSE(gbIsBlank(QStringLiteral(" x ")));
    EXPECT_EQ(gsSqlEscape(QStringLiteral("it's")), QStringLiteral("it''s"));
    // The second argument picks the quote character to double.
    EXPECT_EQ(gsSqlEscape(QStringLiteral("a\"b"), u'"'), QStringLiteral("a\"\"b"));
}

}  // namespace
