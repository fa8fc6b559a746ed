// The same storage rules against SQLite and PostgreSQL. The PostgreSQL
// cluster is started on loopback by pg_cluster.sh (a ctest fixture), which
// leaves its connection string in QUENOR_TEST_PG_STATE/conninfo.
#include <gtest/gtest.h>

#include <pqxx/pqxx>

#include <fstream>
#include <functional>

#include "ServerTestSupport.h"
#include "Storage.h"
#include "Submission.h"

namespace quenor::ranking {
namespace {

// Every field is fixed except score, kind and level, so rows from different calls differ only in
// those.
SubmittedResult resultWith(int score, int kind = 1, int level = 2) {
    SubmittedResult r;
    r.playedOn = "2026-12-01";
    r.allLetters = r.inputLetters = 100;
    r.allWords = r.inputWords = 20;
    r.correctLetters = 98.5F;
    r.correctWords = 95.0F;
    r.lettersPerSecond = 5.0F;
    r.wordsPerMinute = 60.0F;
    r.fastKey = "a";
    r.lateKey = "SPACE";
    r.kind = kind;
    r.level = level;
    r.allTime = 20;
    r.score = score;
    return r;
}

// Returns only the first line of the file; a missing file gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Opens fresh, empty storage of one kind; a second call opens another handle
// on the same database (a second server process).
struct Backend {
    std::string name;
    // Called before each test to empty the database; it runs before open.
    std::function<void(test::TempDir&)> reset;
    // Each call returns a new handle on the same database, so a second call behaves like a second
    // server process.
    std::function<std::unique_ptr<Storage>(test::TempDir&)> open;
};

// Empty when the environment variable is unset.
std::string postgresConnection() {
    const char* state = std::getenv("QUENOR_TEST_PG_STATE");
    if (!state) return {};
    return readFile(std::string(state) + "/conninfo");
}

// An empty result means the PostgreSQL variant can run; otherwise it is the first line of the
// fixture's `absent` file or a note that the variable is missing.
std::string postgresSkipReason() {
    const char* state = std::getenv("QUENOR_TEST_PG_STATE");
    if (!state) return "QUENOR_TEST_PG_STATE is not set: run through ctest, which starts PostgreSQL";
    const std::string absent = readFile(std::string(state) + "/absent");
    if (!absent.empty()) return absent;
    return {};
}

class StorageTest : public ::testing::TestWithParam<Backend> {
protected:
    // Skip checks come first, so reset never tries to connect to a cluster that is not there.
    void SetUp() override {
        if (GetParam().name == "PostgreSQL") {
            const std::string reason = postgresSkipReason();
            if (!reason.empty()) GTEST_SKIP() << "PostgreSQL variant skipped: " << reason;
            ASSERT_FALSE(postgresConnection().empty()) << "the PostgreSQL fixture did not start a cluster";
        }
        GetParam().reset(dir_);
        storage_ = GetParam().open(dir_);
    }
    // Returns the new user's id by looking the name up again. value() throws if the lookup finds
    // nothing.
    std::int64_t addUser(const std::string& name) {
        EXPECT_TRUE(storage_->addUser(name, "hash-of-" + name, "code-of-" + name));
        return storage_->findUser(name).value().id;
    }

    test::TempDir dir_;
    std::unique_ptr<Storage> storage_;
};

TEST_P(StorageTest, UserNamesAreUniqueAndStoredExactly) {
    // Quotes, a statement terminator, a comment marker and non-ASCII text must be stored and
    // matched byte for byte.
    const std::string tricky = "O'Brien\"; DROP TABLE users;--たろう";
    EXPECT_TRUE(storage_->addUser(tricky, "h1", "c1"));
    // A duplicate name is refused, and the first user's hashes stay in place, as checked below.
    EXPECT_FALSE(storage_->addUser(tricky, "h2", "c2"));
    const auto user = storage_->findUser(tricky);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, tricky);
    EXPECT_EQ(user->passwordHash, "h1");
    EXPECT_EQ(user->recoveryHash, "c1");
    // A prefix of the name or an always-true SQL fragment matches no user.
    EXPECT_FALSE(storage_->findUser("O'Brien"));
    EXPECT_FALSE(storage_->findUser("' OR '1'='1"));

    storage_->setSecrets(user->id, "h3", "c3");
    EXPECT_EQ(storage_->findUser(tricky)->passwordHash, "h3");
    EXPECT_EQ(storage_->findUser(tricky)->recoveryHash, "c3");
}

TEST_P(StorageTest, OnlyABetterScoreReplacesTheBestOfALevelAndKind) {
    const auto id = addUser("taro");
    // keepBest returns true only when it stores a new best; an equal score (300 after 300) is
    // refused just like a lower one.
    EXPECT_TRUE(storage_->keepBest(id, resultWith(300), "2026-12-01T00:00:01.000000Z"));
    EXPECT_FALSE(storage_->keepBest(id, resultWith(250), "2026-12-01T00:00:02.000000Z"));
    EXPECT_FALSE(storage_->keepBest(id, resultWith(300), "2026-12-01T00:00:03.000000Z"));
    EXPECT_TRUE(storage_->keepBest(id, resultWith(310), "2026-12-01T00:00:04.000000Z"));
    // A different level or kind keeps a separate best, so these succeed despite lower scores.
    EXPECT_TRUE(storage_->keepBest(id, resultWith(100, 1, 3), "2026-12-01T00:00:05.000000Z"));
    EXPECT_TRUE(storage_->keepBest(id, resultWith(90, 2, 2), "2026-12-01T00:00:06.000000Z"));

    const auto rows = storage_->ranking(1, 2, 50);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].name, "taro");
    EXPECT_EQ(rows[0].score, 310);
    EXPECT_DOUBLE_EQ(rows[0].wordsPerMinute, 60.0);
    EXPECT_DOUBLE_EQ(rows[0].correctLetters, 98.5);
    EXPECT_DOUBLE_EQ(rows[0].correctWords, 95.0);
    EXPECT_EQ(rows[0].playedOn, "2026-12-01");
    EXPECT_EQ(storage_->ranking(1, 3, 50).at(0).score, 100);
    EXPECT_EQ(storage_->ranking(2, 2, 50).at(0).score, 90);
    EXPECT_TRUE(storage_->ranking(0, 2, 50).empty());
}

TEST_P(StorageTest, RankingsGoByScoreThenByWhoGotThereFirstAndStopAtTheLimit) {
    // User i gets timestamp second 59−i, so later users arrive earlier. Users 0, 5, …, 50 (eleven
    // of them) score 500; the rest score 100+i.
    for (int i = 0; i < 55; ++i) {
        const auto id = addUser("user" + std::to_string(i));
        char at[40];
        std::snprintf(at, sizeof at, "2026-12-01T00:00:%02d.000000Z", 59 - i);
        ASSERT_TRUE(storage_->keepBest(id, resultWith(i % 5 == 0 ? 500 : 100 + i), at));
    }
    const auto rows = storage_->ranking(1, 2, 50);
    ASSERT_EQ(rows.size(), 50U);
    // Scores of 500 for users 0, 5, … 50: the latest user arrived first.
    EXPECT_EQ(rows[0].name, "user50");
    // Among the eleven 500s, user0 has the latest timestamp (second 59), so it comes last, at
    // index 10.
    EXPECT_EQ(rows[10].name, "user0");
    // The best score that is not 500 is 100+54 = 154, from user54.
    EXPECT_EQ(rows[11].score, 154);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].score, rows[i].score);
}

TEST_P(StorageTest, SessionsLiveUntilTheyExpire) {
    const auto id = addUser("hanako");
    // With expiry 2000, the session is valid at time 1999 and gone at 2000, so the expiry time
    // itself is excluded.
    storage_->addSession("digest-1", id, 2000);
    EXPECT_EQ(storage_->sessionUser("digest-1", 1999).value_or(""), "hanako");
    EXPECT_FALSE(storage_->sessionUser("digest-1", 2000));
    EXPECT_FALSE(storage_->sessionUser("digest-2", 1000));
}

TEST_P(StorageTest, TwoServerProcessesShareOneDatabase) {
    // A second handle opened after SetUp's open, sharing the same database.
    auto other = GetParam().open(dir_);
    const auto id = addUser("jiro");
    ASSERT_TRUE(other->findUser("jiro"));
    EXPECT_TRUE(other->keepBest(id, resultWith(400), "2026-12-01T00:00:01.000000Z"));
    EXPECT_FALSE(storage_->keepBest(id, resultWith(399), "2026-12-01T00:00:02.000000Z"));
    EXPECT_EQ(storage_->ranking(1, 2, 50).at(0).score, 400);
}

const Backend kSqlite{
    "SQLite",
    [](test::TempDir&) {},
    [](test::TempDir& dir) { return openSqliteStorage((dir.path() / "ranking.db").string()); },
};

const Backend kPostgres{
    "PostgreSQL",
    [](test::TempDir&) {
        pqxx::connection connection(postgresConnection());
        pqxx::work w(connection);
        // CASCADE drops the tables together with anything that depends on them, so the next open
        // starts from an empty schema.
        w.exec("DROP TABLE IF EXISTS sessions, results, users CASCADE");
        w.commit();
    },
    [](test::TempDir&) { return openPostgresStorage(postgresConnection(), 2); },
};

// The Backend name becomes the test-name suffix, e.g. Backends/StorageTest.X/SQLite.
INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::Values(kSqlite, kPostgres),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quenor::ranking
