// The users and the previous user over a real temporary database.
#include "core/AppError.h"
#include "core/Database.h"
#include "screens/UserStore.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Builds a seed row with an explicit id. The name is placed between quotes as it is, so seed names
// here must not contain an apostrophe.
QString userRow(int id, const char16_t* name) {
    return QStringLiteral("INSERT INTO T20_名前 ([User-ID], 名前) VALUES (%1, '%2')")
        .arg(id)
        .arg(QString::fromUtf16(name));
}

// Members initialise in declaration order, so the seeded folder (ids 2, 5 and 3) and the fake
// platform exist before UserStore::open runs for each test.
class UserStoreTest : public ::testing::Test {
protected:
    test::TempProgramFolder folder{{userRow(2, u"bob"), userRow(5, u"Alice"), userRow(3, u"alice")}};
    test::FakePlatform fake{folder.path()};
    UserStore store = UserStore::open();

    static QStringList listed(const std::vector<UserEntry>& users) {
        QStringList out;
        for (const UserEntry& u : users) out << QStringLiteral("%1:%2").arg(u.name).arg(u.userId);
        return out;
    }
};

// The rows were seeded as 2, 5, 3, but users() returns them sorted by name, each with its own id.
TEST_F(UserStoreTest, ListsEveryUserWithItsIdInTheListsOrder) {
    EXPECT_EQ(listed(store.users()),
              (QStringList{QStringLiteral("Alice:5"), QStringLiteral("alice:3"), QStringLiteral("bob:2")}));
}

TEST_F(UserStoreTest, ANewNameGetsAFreshIdAndIsFoundAfterwards) {
    const QString name = QStringLiteral("O'Brien 太郎");
    EXPECT_FALSE(store.nameExists(name));
    // The new id is only required to be positive and different from the seeded 2, 3 and 5. Which
    // value gets chosen is left open.
    const qint16 id = store.addUser(name);
    EXPECT_FALSE(id == 2 || id == 3 || id == 5) << id;
    EXPECT_GT(id, 0);
    EXPECT_TRUE(store.nameExists(name));
    EXPECT_TRUE(listed(store.users()).contains(QStringLiteral("%1:%2").arg(name).arg(id)));
    // Names are compared as typed.
    EXPECT_TRUE(store.nameExists(QStringLiteral("bob")));
    EXPECT_FALSE(store.nameExists(QStringLiteral("Bob")));
    EXPECT_FALSE(store.nameExists(QStringLiteral("bob ")));
}

TEST_F(UserStoreTest, ThePreviousUserIsKeptAcrossConnections) {
    // setPreviousUser persists: after close, a separate open reads 5 back, and no message box
    // appears along the way.
    EXPECT_EQ(store.previousUserId(), 0);  // a fresh database names nobody
    store.setPreviousUser(5);
    store.close();
    EXPECT_EQ(UserStore::open().previousUserId(), 5);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

// Each case damages the management row in a different way, and previousUserId still answers 0. A
// null value or 40000, which is outside qint16, also shows one "Err_gbDLookUp" box. A missing row
// shows none.
TEST_F(UserStoreTest, AnUnreadablePreviousUserCountsAsNone) {
    struct Case {
        const char* name;
        const char* statement;
        int boxes;
    };
    const Case cases[] = {
        {"no management row", "DELETE FROM T50_KANRIMST", 0},
        {"null", "INSERT INTO T50_KANRIMST (KanriKey, PreUserID) VALUES (0, null)", 1},
        {"out of range", "UPDATE T50_KANRIMST SET PreUserID = 40000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.messages.shown.clear();
        Connection::open().execute(QString::fromUtf8(c.statement));
        EXPECT_EQ(store.previousUserId(), 0);
        ASSERT_EQ(fake.messages.shown.size(), c.boxes);
        if (c.boxes) {
            EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:Err_gbDLookUp")));
        }
    }
}

TEST_F(UserStoreTest, WithoutTheDatabaseFileNothingOpens) {
    store.close();
    releaseDatabase();
    // The database is released before typDB.db is deleted, and then open must throw AppError.
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    EXPECT_THROW(UserStore::open(), AppError);
}

}  // namespace
