/*
 * Implements Storage on one SQLite connection guarded by a mutex. The constructor opens or creates
 * the file, sets WAL journaling, a busy timeout and foreign-key enforcement, and creates the
 * schema. Each public method takes the lock, fetches a cached Statement keyed by the address of an
 * sql:: constant, binds values through Statement::Use in the order of the "?" marks, and steps it.
 * Use resets the statement when its scope ends. addUser and keepBest read sqlite3_changes to
 * report whether a row was written.
 */
#include <sqlite3.h>

#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "Schema.h"
#include "Storage.h"

namespace quenor::ranking {
namespace {

// Replaces only the first "{ID}", and a statement without one comes back unchanged; for example
// "id {ID} PRIMARY KEY" with "INTEGER" becomes "id INTEGER PRIMARY KEY".
std::string withIdType(std::string statement, const char* idType) {
    const auto at = statement.find("{ID}");
    if (at != std::string::npos) statement.replace(at, 4, idType);
    return statement;
}

// Owns one prepared statement. Each bind fills the next parameter through next_, so chained bind
// calls must follow the order of "?" in the SQL.
class Statement {
public:
    // Ends the statement's use when the scope ends, so that no read
    // transaction stays open between requests (another process may write).
    class Use {
    public:
        // Resetting on entry clears the bindings left from the previous use and restarts numbering
        // at parameter 1, so a cached statement always starts fresh.
        explicit Use(Statement& s) : s_(s) { s_.reset(); }
        ~Use() { sqlite3_reset(s_.stmt_); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Statement* operator->() { return &s_; }
        Statement& operator*() { return s_; }

    private:
        Statement& s_;
    };

    // A failed prepare throws with the connection's error message.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("SQLite cannot prepare: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        next_ = 1;
        return *this;
    }
    Statement& bind(const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the result of
        // utcTimestamp() in addUser may be bound.
        check(sqlite3_bind_text(stmt_, next_++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(std::int64_t number) {
        check(sqlite3_bind_int64(stmt_, next_++, number));
        return *this;
    }
    // Widening to int64 sends every integer through the same binding path.
    Statement& bind(int number) { return bind(static_cast<std::int64_t>(number)); }
    Statement& bind(double number) {
        check(sqlite3_bind_double(stmt_, next_++, number));
        return *this;
    }
    // True while a row is available.
    bool step() {
        // Any result other than a row or done throws, for example a busy lock after the timeout or
        // a constraint failure.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("SQLite statement failed: ") + sqlite3_errmsg(db_));
    }
    std::string text(int column) const {
        const auto* p = sqlite3_column_text(stmt_, column);
        // A NULL column gives an empty string; the length comes from sqlite3_column_bytes, so
        // bytes after an embedded NUL are kept.
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, column)) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("SQLite cannot bind: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    // SQLite numbers parameters from 1.
    int next_ = 1;
};

// One connection shared by every request thread; SQLite work per request is
// a few microseconds, so a mutex is cheaper than a pool of connections.
class SqliteStorage final : public Storage {
public:
    explicit SqliteStorage(const std::string& path) {
        // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking on this connection; mutex_ serialises
        // all access instead.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // db_ can still be null if the open could not allocate a handle, hence the fallback
            // message; sqlite3_close accepts null.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the ranking database " + path + ": " + message);
        }
        // Waits up to 5000 ms for another process's lock before a step fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        // Foreign-key enforcement is a per-connection setting, so without it the REFERENCES
        // clauses would not be checked.
        exec("PRAGMA foreign_keys=ON");
        exec(withIdType(sql::kCreateUsers, "INTEGER").c_str());
        exec(sql::kCreateResults);
        exec(sql::kCreateRankingIndex);
        exec(sql::kCreateSessions);
    }
    ~SqliteStorage() override {
        // Statements are finalized first because SQLite does not close a connection that still has
        // unfinalized statements.
        statements_.clear();
        sqlite3_close(db_);
    }

    bool addUser(const std::string& name, const std::string& passwordHash, const std::string& recoveryHash) override {
        std::lock_guard lock(mutex_);
        Statement::Use(prepared(sql::kInsertUser))
            ->bind(name)
            .bind(passwordHash)
            .bind(recoveryHash)
            .bind(utcTimestamp())
            .step();
        // The lock is still held, so the change count belongs to this insert: 1 for a new user, 0
        // when the name was taken.
        return sqlite3_changes(db_) == 1;
    }

    std::optional<UserRecord> findUser(const std::string& name) override {
        std::lock_guard lock(mutex_);
        Statement::Use use(prepared(sql::kFindUser));
        auto& s = use->bind(name);
        // No row means no user has that name; the columns follow kFindUser's select list.
        if (!s.step()) return std::nullopt;
        return UserRecord{s.integer(0), s.text(1), s.text(2), s.text(3)};
    }

    void setSecrets(std::int64_t userId, const std::string& passwordHash, const std::string& recoveryHash) override {
        std::lock_guard lock(mutex_);
        // BEGIN IMMEDIATE takes the write lock at once, so the new secrets and the deletion of the
        // user's sessions commit together. Any throw rolls both back before it propagates.
        exec("BEGIN IMMEDIATE");
        try {
            Statement::Use(prepared(sql::kSetSecrets))->bind(passwordHash).bind(recoveryHash).bind(userId).step();
            Statement::Use(prepared(sql::kEndUserSessions))->bind(userId).step();
            exec("COMMIT");
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
    }

    bool keepBest(std::int64_t userId, const SubmittedResult& r, const std::string& receivedAt) override {
        std::lock_guard lock(mutex_);
        // The values must follow kKeepBest's column order; the float rates are widened to double
        // for the DOUBLE PRECISION columns.
        Statement::Use(prepared(sql::kKeepBest))
            ->bind(userId)
            .bind(r.level)
            .bind(r.kind)
            .bind(r.score)
            .bind(static_cast<double>(r.wordsPerMinute))
            .bind(static_cast<double>(r.lettersPerSecond))
            .bind(static_cast<double>(r.correctLetters))
            .bind(static_cast<double>(r.correctWords))
            .bind(r.allLetters)
            .bind(r.inputLetters)
            .bind(r.allWords)
            .bind(r.inputWords)
            .bind(r.missLetters)
            .bind(r.missWords)
            .bind(r.surplusKeys)
            .bind(r.fastKey)
            .bind(r.lateKey)
            .bind(r.allTime)
            .bind(r.playedOn)
            .bind(receivedAt)
            .step();
        // 1 when a row was inserted or replaced by a higher score, 0 when the update's score
        // condition failed.
        return sqlite3_changes(db_) == 1;
    }

    std::vector<RankingRow> ranking(int kind, int level, int limit) override {
        std::lock_guard lock(mutex_);
        Statement::Use use(prepared(sql::kRanking));
        auto& s = use->bind(kind).bind(level).bind(limit);
        std::vector<RankingRow> rows;
        while (s.step()) {
            // The score column is read as int64 and narrowed to int. Scores arrive through
            // parseSubmission, which caps them at 2147483647.
            rows.push_back({s.text(0), static_cast<int>(s.integer(1)), s.real(2), s.real(3), s.real(4), s.text(5)});
        }
        return rows;
    }

    void addSession(const std::string& tokenDigest, std::int64_t userId, std::int64_t expiresAt) override {
        std::lock_guard lock(mutex_);
        // Before adding a session, deletes those whose expiry is at least two days (2 × 86400 s)
        // before the new one's. For example, with expiresAt 1000000 every row with expires_at at
        // or below 827200 goes.
        Statement::Use(prepared(sql::kDropExpiredSessions))->bind(expiresAt - 2 * 86400).step();
        Statement::Use(prepared(sql::kAddSession))->bind(tokenDigest).bind(userId).bind(expiresAt).step();
    }

    std::optional<std::string> sessionUser(const std::string& tokenDigest, std::int64_t now) override {
        std::lock_guard lock(mutex_);
        Statement::Use use(prepared(sql::kSessionUser));
        auto& s = use->bind(tokenDigest).bind(now);
        // No row when the digest is unknown or the session has expired at `now`.
        if (!s.step()) return std::nullopt;
        return s.text(0);
    }

    void endSession(const std::string& tokenDigest) override {
        std::lock_guard lock(mutex_);
        Statement::Use(prepared(sql::kEndSession))->bind(tokenDigest).step();
    }

private:
    void exec(const char* statement) {
        char* error = nullptr;
        if (sqlite3_exec(db_, statement, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("SQLite: " + message);
        }
    }
    // The cache is keyed by the pointer, not by the text, so callers must pass the same sql::
    // constant each time to reuse a statement. Cached statements live until the storage is
    // destroyed.
    Statement& prepared(const char* statement) {
        auto it = statements_.find(statement);
        if (it == statements_.end()) {
            it = statements_.emplace(statement, std::make_unique<Statement>(db_, statement)).first;
        }
        return *it->second;
    }
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    // unique_ptr keeps each Statement at a fixed address when the map rehashes, so the references
    // returned by prepared stay valid.
    std::unordered_map<const char*, std::unique_ptr<Statement>> statements_;
};

}  // namespace

// Errors from opening or creating the schema propagate as std::runtime_error.
std::unique_ptr<Storage> openSqliteStorage(const std::string& path) {
    return std::make_unique<SqliteStorage>(path);
}

}  // namespace quenor::ranking
