/*
 * Wraps SQLCipher for the program. A process-wide Engine holds one keyed connection together with
 * an exclusive flock on typDB.db, and every Connection and SqlSession::program() reaches it
 * through physical(). A Connection is only an open flag, so closing it leaves the physical
 * connection and the lock in place until releaseDatabase. openDatabaseEarly can key the file on a
 * background thread, and the first acquire adopts that connection. SqlSession::create and
 * createEncryptedDatabase use a separate owned handle to build a new file under a temporary name.
 * Every query result is copied whole into a Recordset.
 */
#include "core/Database.h"

#include "core/DatabaseKey.h"
#include "core/Logging.h"
#include "core/Platform.h"
#include "core/SqlDialect.h"
#include "core/StartHelper.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sqlcipher/sqlite3.h>

#include <future>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenor {

namespace {

// Only the code and SQLite's message are logged, never the statement: it may
// carry the database key.
AppError sqlError(sqlite3* db, int rc) {
    qCDebug(lcDb) << "SQLite error" << rc << sqlite3_errmsg(db);
    // Masking with 0xff drops SQLite's extended code and keeps the primary one. For example,
    // SQLITE_IOERR_READ (266) becomes 10 and is raised as error 3010.
    return AppError(err::SqlBase + (rc & 0xff), QString::fromUtf8(sqlite3_errmsg(db)));
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    // Finalizing on scope exit frees the handle on every throw in prepare and on every step
    // failure.
    ~Statement() { sqlite3_finalize(handle); }
};

// Prepares exactly one statement; anything after it but blanks and a
// semicolon is refused, so no text can smuggle in a second statement.
void prepare(sqlite3* db, const QString& statement, Statement& out) {
    // tail points into this buffer, so sql must stay alive until the scan below is done.
    const QByteArray sql = toSqliteDialect(statement).toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &out.handle, &tail);
    if (rc != SQLITE_OK) throw sqlError(db, rc);
    // A text holding only blanks or comments prepares successfully but yields no statement; it is
    // refused here rather than run as a no-op.
    if (!out.handle) throw AppError(err::SqlBase + SQLITE_MISUSE, QStringLiteral("空の SQL 文です。"));
    // For example, "SELECT 1; DROP TABLE t" fails at the 'D'. A comment after the statement also
    // counts as extra text.
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ';' && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')
            throw AppError(err::SqlBase + SQLITE_MISUSE, QStringLiteral("SQL 文の後に余分な文字があります。"));
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, col));
        case SQLITE_TEXT: {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                                   sqlite3_column_bytes(stmt, col));
            const char* declared = sqlite3_column_decltype(stmt, col);
            // Only columns declared DATE are converted, and only texts in yyyy-mm-dd form become a
            // QDate. Computed columns have no declared type, so their dates stay text.
            if (declared && qstricmp(declared, "DATE") == 0) {
                const QDate date = QDate::fromString(text, Qt::ISODate);
                if (date.isValid()) return QVariant(date);
            }
            return QVariant(text);
        }
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)), sqlite3_column_bytes(stmt, col)));
        // SQL NULL becomes an invalid QVariant.
        default:
            return QVariant();
    }
}

// With the file's salt known the key is derived here (DatabaseKey.h, the
// same key SQLCipher would derive, faster); a new file gets its salt from
// SQLCipher, which then derives the key from the passphrase itself.
void applyKey(sqlite3* db, const QString& password, const std::optional<QByteArray>& salt) {
    const QByteArray passphrase = password.toUtf8();
    const std::optional<QByteArray> raw = dbkey::sqlCipherRawKey(passphrase, salt);
    // With no derived key (no salt, an empty password, or a password already in x'..' form) the
    // passphrase goes to SQLCipher unchanged.
    const QByteArray& key = raw ? *raw : passphrase;
    sqlite3_key(db, key.constData(), int(key.size()));
}

// Touches the schema: with a wrong key this is where SQLCipher notices.
void verifyReadable(sqlite3* db) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // Any failure of this first read is reported as NotADatabase, with SQLite's text appended.
        const QString detail = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw AppError(
            err::NotADatabase,
            QStringLiteral("データベースを開けません。パスワードが違うか、データベースではないファイルです。(%1)")
                .arg(detail));
    }
}

// A keyed connection to one file with its lock, opened by openKeyed().
struct Opened {
    sqlite3* db = nullptr;
    int lockFd = -1;
    // Device and inode identify the exact file that was locked, so acquire can tell when it has
    // been replaced.
    dev_t dev = 0;
    ino_t ino = 0;
};

// Locks the file, opens it and checks that the key reads it. Throws AppError.
Opened openKeyed(const QString& path, const QString& password) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // The stat comes before open so that a missing file is reported as FileNotFound. Any open
    // failure, permission included, is reported as FileInUse.
    if (::stat(native.constData(), &info) != 0)
        throw AppError(err::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw AppError(err::FileInUse, QStringLiteral("ファイル '%1' を読み書きできません。").arg(path));
    // LOCK_NB fails at once when another process holds the lock. The lock lives on this
    // descriptor, which is separate from SQLite's own, and it is held until the descriptor is
    // closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw AppError(err::FileInUse, QStringLiteral("データベース '%1' は他のプログラムが使用中です。").arg(path));
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    try {
        if (rc != SQLITE_OK) throw sqlError(db, rc);
        applyKey(db, password, dbkey::sqlCipherSalt(path));
        verifyReadable(db);
    } catch (...) {
        sqlite3_close(db);
        ::close(fd);
        throw;
    }
    return Opened{db, fd, info.st_dev, info.st_ino};
}

// The process's one physical connection and the lock that goes with it.
class Engine {
public:
    ~Engine() { release(); }

    void startEarly(const QString& path, const QString& password) {
        // Any earlier pending attempt is waited for and closed first, so at most one background
        // open exists.
        dropEarly();
        earlyPath_ = path;
        // path and password are captured by value because the thread may outlive the caller's
        // strings.
        early_ = std::async(std::launch::async, [path, password]() -> std::optional<Opened> {
            runAsStartHelper();
            try {
                return openKeyed(path, password);
            } catch (const AppError&) {
                return std::nullopt;  // the first use finds the same fault and reports it
            }
        });
    }

    sqlite3* acquire() {
        const QString path = databasePath();
        // A pending early open is always settled first. This waits until the background keying has
        // finished.
        takeEarly(path);
        struct stat info {};
        // The file is checked with stat on every call. A file replaced by rename gets a new inode
        // and is therefore reopened.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            throw AppError(err::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
        // The same file as before: every statement still sees it as it is now.
        if (db_ && path == path_ && info.st_dev == dev_ && info.st_ino == ino_) return db_;
        // The old handle and its lock are dropped before the new open. If openKeyed throws, db_
        // stays null and the next acquire tries again.
        release();
        openFresh(path, info);
        return db_;
    }

    void release() {
        dropEarly();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        if (lockFd_ >= 0) ::close(lockFd_);  // closing the descriptor drops the lock
        lockFd_ = -1;
        path_.clear();
    }

private:
    // The password is read from quenor.ini only when a fresh open is needed; a reused connection
    // never rereads it.
    void openFresh(const QString& path, const struct stat&) { adopt(path, openKeyed(path, databasePassword())); }

    void adopt(const QString& path, const Opened& opened) {
        db_ = opened.db;
        lockFd_ = opened.lockFd;
        path_ = path;
        dev_ = opened.dev;
        ino_ = opened.ino;
    }

    // The early connection becomes the program's when it is for this file
    // and nothing is open yet.
    void takeEarly(const QString& path) {
        if (!early_.valid()) return;
        // get() can be called only once, and valid() turns false afterwards, so later calls return
        // at once.
        std::optional<Opened> opened = early_.get();
        // A failed early open yields nullopt. The caller then opens again and reports the same
        // fault itself.
        const bool usable = opened && !db_ && path == earlyPath_;
        if (usable) {
            adopt(path, *opened);
        } else if (opened) {
            sqlite3_close(opened->db);
            ::close(opened->lockFd);
        }
    }

    void dropEarly() {
        if (!early_.valid()) return;
        if (std::optional<Opened> opened = early_.get()) {
            sqlite3_close(opened->db);
            ::close(opened->lockFd);
        }
    }

    std::future<std::optional<Opened>> early_;
    QString earlyPath_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    QString path_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

Engine& engine() {
    // Built on first use and destroyed at process exit, and its destructor releases the connection
    // and the lock.
    static Engine instance;
    return instance;
}

sqlite3* physical() {
    return engine().acquire();
}

}  // namespace

void Recordset::move(int count) {
    // With 3 rows at position 1, move(5) stops at 3 (eof) and move(-5) stops at -1 (bof).
    pos_ = std::clamp(pos_ + count, -1, rowCount());
}

const std::vector<QVariant>& Recordset::currentRow() const {
    // A new empty recordset sits at position 0, which equals rowCount, so reading a field throws
    // NoCurrentRecord.
    if (pos_ < 0 || pos_ >= rowCount())
        throw AppError(err::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
    return rows_[size_t(pos_)];
}

QVariant Recordset::field(int index) const {
    const auto& row = currentRow();
    if (index < 0 || index >= int(row.size()))
        throw AppError(err::ItemNotFound, QStringLiteral("このコレクションには項目がありません。"));
    return row[size_t(index)];
}

QVariant Recordset::field(const QString& name) const {
    // When names repeat, as in a join with two "id" columns, the first match wins.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return field(i);
    throw AppError(err::ItemNotFound, QStringLiteral("このコレクションには項目がありません。(%1)").arg(name));
}

Connection Connection::open() {
    // Called only so that missing-file, lock and key errors surface at open time; the Connection
    // itself holds no handle.
    physical();
    Connection c;
    c.open_ = true;
    return c;
}

Connection::Connection(Connection&& other) noexcept
    : open_(std::exchange(other.open_, false)), recordsAffected_(other.recordsAffected_) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    open_ = std::exchange(other.open_, false);
    recordsAffected_ = other.recordsAffected_;
    return *this;
}

Connection::~Connection() {
    close();
}

void Connection::close() {
    // The physical connection and its lock stay with the Engine.
    open_ = false;
}

namespace {

Recordset queryOn(sqlite3* db, const QString& statement) {
    Statement stmt;
    prepare(db, statement, stmt);
    QStringList columns;
    const int count = sqlite3_column_count(stmt.handle);
    // Names are read before stepping. A step error after some rows discards the rows already read
    // and throws.
    for (int i = 0; i < count; ++i) columns << QString::fromUtf8(sqlite3_column_name(stmt.handle, i));
    std::vector<std::vector<QVariant>> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.handle)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i) row.push_back(columnValue(stmt.handle, i));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) throw sqlError(db, rc);
    return Recordset(std::move(columns), std::move(rows));
}

// Returns the rows the statement changed.
int executeOn(sqlite3* db, const QString& statement) {
    Statement stmt;
    prepare(db, statement, stmt);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.handle)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) throw sqlError(db, rc);
    // sqlite3_changes counts the latest completed INSERT, UPDATE or DELETE on this handle; other
    // statements leave the earlier count in place.
    return sqlite3_changes(db);
}

}  // namespace

Recordset Connection::openRecordset(const QString& statement) {
    if (!open_) throw AppError(err::NotADatabase, QStringLiteral("データベースが開かれていません。"));
    // physical() runs again for every statement, so a replaced file is reopened before the query.
    return queryOn(physical(), statement);
}

void Connection::execute(const QString& statement) {
    if (!open_) throw AppError(err::NotADatabase, QStringLiteral("データベースが開かれていません。"));
    // recordsAffected_ is updated only on success; a throw keeps the previous count.
    recordsAffected_ = executeOn(physical(), statement);
}

SqlSession SqlSession::program() {
    // owned is false, so closing or destroying this session leaves the shared handle open.
    return SqlSession(physical(), false);
}

SqlSession SqlSession::create(const QString& path, const QString& password) {
    const QByteArray native = QFile::encodeName(path);
    // With SQLITE_OPEN_CREATE an existing file would simply be opened, so its existence is checked
    // first.
    if (QFileInfo::exists(path))
        throw AppError(err::FileInUse, QStringLiteral("ファイル '%1' は既にあります。").arg(path));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        AppError error = sqlError(db, rc);
        sqlite3_close(db);
        throw error;
    }
    // A new file has no salt yet, so the passphrase goes to SQLCipher, which derives the key
    // itself.
    applyKey(db, password, std::nullopt);
    return SqlSession(db, true);
}

SqlSession::SqlSession(SqlSession&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), owned_(std::exchange(other.owned_, false)) {}

SqlSession::~SqlSession() {
    close();
}

void SqlSession::close() {
    // Only owned handles are closed; a program session just forgets its pointer.
    if (owned_ && db_) sqlite3_close(db_);
    db_ = nullptr;
    owned_ = false;
}

void SqlSession::execute(const QString& statement) {
    if (!db_) throw AppError(err::NotADatabase, QStringLiteral("データベースが開かれていません。"));
    executeOn(db_, statement);
}

Recordset SqlSession::query(const QString& statement) {
    if (!db_) throw AppError(err::NotADatabase, QStringLiteral("データベースが開かれていません。"));
    return queryOn(db_, statement);
}

void SqlSession::transaction(const std::function<void()>& work) {
    if (!db_) throw AppError(err::NotADatabase, QStringLiteral("データベースが開かれていません。"));
    // IMMEDIATE takes the write lock up front, so a busy database fails here before work runs, not
    // partway through.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw sqlError(db_, rc);
    try {
        work();
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw sqlError(db_, rc);
    } catch (...) {
        // The rollback's own result is ignored so that the original exception reaches the caller.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QString databasePath() {
    return dataPath(QStringLiteral("typDB.db"));
}

QString settingsPath() {
    return dataPath(QStringLiteral("quenor.ini"));
}

QString passwordInSettings(const QString& iniPath) {
    if (!QFileInfo::exists(iniPath)) return {};
    QSettings ini(iniPath, QSettings::IniFormat);
    // The key database/password is the password entry of the [database] section.
    return ini.value(QStringLiteral("database/password")).toString();
}

QString databasePassword() {
    const QString iniPath = settingsPath();
    // The file is checked separately so that a missing file and a missing password get different
    // messages, both numbered Settings (3100).
    if (!QFileInfo::exists(iniPath))
        throw AppError(err::Settings, QStringLiteral("設定ファイル '%1' が見つかりません。").arg(iniPath));
    const QString password = passwordInSettings(iniPath);
    if (password.isEmpty())
        throw AppError(err::Settings,
                       QStringLiteral("設定ファイル '%1' にデータベースのパスワードがありません。").arg(iniPath));
    return password;
}

void releaseDatabase() {
    engine().release();
}

void openDatabaseEarly(const QString& path, const QString& password) {
    engine().startEarly(path, password);
}

void createEncryptedDatabase(const QString& path, const QString& password, const QStringList& statements) {
    // Building under path + ".new" means a failure never leaves a half-built file at path. A stale
    // .new from an earlier run is removed first.
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    try {
        // The session ends inside the try, so the file is closed before it is renamed.
        SqlSession file = SqlSession::create(temporary, password);
        file.transaction([&] {
            for (const QString& statement : statements) file.execute(statement);
        });
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // QFile::rename does not overwrite, so an existing file at path makes this fail. The temporary
    // file is then removed and FileInUse is raised.
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        throw AppError(err::FileInUse, QStringLiteral("ファイル '%1' を作成できません。").arg(path));
    }
}

}  // namespace quenor
