/*
 * Implements Storage on PostgreSQL through libpqxx, using a small pool of connections that each
 * have every shared statement prepared under a short name. Each storage method borrows one
 * connection through a Lease and runs its prepared statements inside one pqxx::work. Writes commit
 * before the connection goes back to the pool; reads never commit. The first connection also
 * creates the schema under a transaction-scoped advisory lock, so several server processes can
 * start against one database at once. The mutex, condition variable and idle list are the only
 * state the request threads share.
 */
#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "Schema.h"
#include "Storage.h"

namespace quenor::ranking {
namespace {

// "?" placeholders become $1, $2 …; the shared statements hold no "?" in text.
std::string numbered(const char* statement) {
    // libpqxx prepares statements with PostgreSQL's numbered parameters, so each "?" is replaced
    // in order. The counter is bumped before use, so "a = ? AND b = ?" becomes "a = $1 AND b =
    // $2".
    std::string out;
    int n = 0;
    for (const char* p = statement; *p; ++p) {
        if (*p == '?') {
            out += '$' + std::to_string(++n);
        } else {
            out += *p;
        }
    }
    return out;
}

// Each connection prepares every pair in the constructor, and methods name statements only by
// these keys. A name passed to exec_prepared must therefore appear here.
const char* const kStatements[][2] = {
    {"insert_user", sql::kInsertUser},
    {"find_user", sql::kFindUser},
    {"set_secrets", sql::kSetSecrets},
    {"keep_best", sql::kKeepBest},
    {"ranking", sql::kRanking},
    {"add_session", sql::kAddSession},
    {"drop_sessions", sql::kDropExpiredSessions},
    {"session_user", sql::kSessionUser},
    {"end_user_sessions", sql::kEndUserSessions},
    {"end_session", sql::kEndSession},
};

// A few connections shared by the request threads; several server processes
// can use the same database.
class PostgresStorage final : public Storage {
    // A scoped borrow of one pooled connection. Copying is deleted so that one connection can
    // never be pushed back onto the idle list twice.
    class Lease {
    public:
        explicit Lease(PostgresStorage& owner) : owner_(owner) {
            std::unique_lock lock(owner_.mutex_);
            // The predicate covers spurious wakeups. The wait has no deadline: with every
            // connection lent out, a caller blocks until some lease ends.
            owner_.available_.wait(lock, [this] { return !owner_.idle_.empty(); });
            connection_ = owner_.idle_.back();
            owner_.idle_.pop_back();
        }
        ~Lease() {
            {
                std::lock_guard lock(owner_.mutex_);
                owner_.idle_.push_back(connection_);
            }
            // Notification comes after the lock is released. One returned connection can serve
            // only one waiter, so notify_one is enough.
            owner_.available_.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        pqxx::connection& connection() { return *connection_; }

    private:
        PostgresStorage& owner_;
        pqxx::connection* connection_ = nullptr;
    };

    // The lease is declared before the transaction, so the transaction is destroyed first and ends
    // before its connection returns to the pool. If work or commit throws, the pqxx::work is
    // destroyed uncommitted and aborts.
    template <typename Work>
    auto write(Work work) {
        Lease lease(*this);
        pqxx::work w(lease.connection());
        auto result = work(w);
        w.commit();
        return result;
    }
    // Nothing is committed here. The transaction is rolled back when w goes out of scope, which
    // loses nothing because these callbacks only select.
    template <typename Work>
    auto read(Work work) {
        Lease lease(*this);
        pqxx::work w(lease.connection());
        return work(w);
    }

public:
    // A count of zero or less still opens one connection.
    PostgresStorage(const std::string& connectionString, int connections) {
        for (int i = 0; i < std::max(1, connections); ++i) {
            auto connection = std::make_unique<pqxx::connection>(connectionString);
            // The schema is created before any statement is prepared, since preparing makes the
            // server parse the SQL against tables that must already exist.
            if (i == 0) createSchema(*connection);
            for (const auto& [name, statement] : kStatements) connection->prepare(name, numbered(statement));
            // idle_ holds raw pointers while all_ owns the connections, so every pointer lent out
            // stays valid for the storage's lifetime.
            idle_.push_back(connection.get());
            all_.push_back(std::move(connection));
        }
    }

    bool addUser(const std::string& name, const std::string& passwordHash, const std::string& recoveryHash) override {
        return write([&](pqxx::work& w) {
            // True only when the statement inserted exactly one row; the registration handler
            // treats false as the ID being taken.
            return w.exec_prepared("insert_user", name, passwordHash, recoveryHash, utcTimestamp()).affected_rows() ==
                   1;
        });
    }

    std::optional<UserRecord> findUser(const std::string& name) override {
        return read([&](pqxx::work& w) -> std::optional<UserRecord> {
            const auto rows = w.exec_prepared("find_user", name);
            if (rows.empty()) return std::nullopt;
            const auto row = rows[0];
            // Column positions must follow find_user's select list: the integer id, then the three
            // strings in UserRecord's order.
            return UserRecord{row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(),
                              row[3].as<std::string>()};
        });
    }

    void setSecrets(std::int64_t userId, const std::string& passwordHash, const std::string& recoveryHash) override {
        write([&](pqxx::work& w) {
            // New secrets and the end of every session of this user run in one transaction, so
            // either both take effect or neither does.
            w.exec_prepared("set_secrets", passwordHash, recoveryHash, userId);
            w.exec_prepared("end_user_sessions", userId);
            return true;
        });
    }

    bool keepBest(std::int64_t userId, const SubmittedResult& r, const std::string& receivedAt) override {
        return write([&](pqxx::work& w) {
            // The twenty arguments follow the order of keep_best's placeholders. Float fields are
            // widened to double. One affected row is read by the submit handler as a new best
            // record.
            return w.exec_prepared("keep_best", userId, r.level, r.kind, r.score, static_cast<double>(r.wordsPerMinute),
                                   static_cast<double>(r.lettersPerSecond), static_cast<double>(r.correctLetters),
                                   static_cast<double>(r.correctWords), r.allLetters, r.inputLetters, r.allWords,
                                   r.inputWords, r.missLetters, r.missWords, r.surplusKeys, r.fastKey, r.lateKey,
                                   r.allTime, r.playedOn, receivedAt)
                       .affected_rows() == 1;
        });
    }

    std::vector<RankingRow> ranking(int kind, int level, int limit) override {
        return read([&](pqxx::work& w) {
            std::vector<RankingRow> out;
            for (const auto& row : w.exec_prepared("ranking", kind, level, limit)) {
                out.push_back({row[0].as<std::string>(), row[1].as<int>(), row[2].as<double>(), row[3].as<double>(),
                               row[4].as<double>(), row[5].as<std::string>()});
            }
            return out;
        });
    }

    void addSession(const std::string& tokenDigest, std::int64_t userId, std::int64_t expiresAt) override {
        write([&](pqxx::work& w) {
            // The cutoff is two days before the new expiry. With the 24-hour sessions the server
            // creates, that is one day before now; for example, expiresAt 1086400 gives 913600.
            w.exec_prepared("drop_sessions", expiresAt - 2 * 86400);
            w.exec_prepared("add_session", tokenDigest, userId, expiresAt);
            return true;
        });
    }

    std::optional<std::string> sessionUser(const std::string& tokenDigest, std::int64_t now) override {
        return read([&](pqxx::work& w) -> std::optional<std::string> {
            const auto rows = w.exec_prepared("session_user", tokenDigest, now);
            if (rows.empty()) return std::nullopt;
            return rows[0][0].as<std::string>();
        });
    }

    void endSession(const std::string& tokenDigest) override {
        write([&](pqxx::work& w) {
            w.exec_prepared("end_session", tokenDigest);
            return true;
        });
    }

private:
    // The advisory lock is transaction-scoped, so it is held until the commit below and released
    // with it. Other processes block on the same key until the tables exist.
    static void createSchema(pqxx::connection& connection) {
        pqxx::work w(connection);
        // Several processes may start at once: one creates, the others wait.
        w.exec("SELECT pg_advisory_xact_lock(7418529)");
        std::string users = sql::kCreateUsers;
        // The shared users statement carries an "{ID}" marker (4 characters), which is filled here
        // with PostgreSQL's auto-increment type.
        users.replace(users.find("{ID}"), 4, "BIGSERIAL");
        w.exec(users);
        w.exec(sql::kCreateResults);
        w.exec(sql::kCreateRankingIndex);
        w.exec(sql::kCreateSessions);
        w.commit();
    }

    // mutex_ guards idle_ and is waited on through available_.
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<pqxx::connection*> idle_;
    std::vector<std::unique_ptr<pqxx::connection>> all_;
};

}  // namespace

// The constructor connects, creates the schema and prepares statements, so any failure there is
// thrown from this call.
std::unique_ptr<Storage> openPostgresStorage(const std::string& connectionString, int connections) {
    return std::make_unique<PostgresStorage>(connectionString, connections);
}

}  // namespace quenor::ranking
