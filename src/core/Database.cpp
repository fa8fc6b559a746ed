#include "core/Database.h"

#include "core/Platform.h"
#include "core/SqlDialect.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sqlcipher/sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenor {

namespace {

AppError sqlError(sqlite3* db, int rc) {
    return AppError(err::SqlBase + (rc & 0xff), QString::fromUtf8(sqlite3_errmsg(db)));
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// Prepares exactly one statement; anything after it but blanks and a
// semicolon is refused, so no text can smuggle in a second statement.
void prepare(sqlite3* db, const QString& statement, Statement& out) {
    const QByteArray sql = toSqliteDialect(statement).toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &out.handle, &tail);
    if (rc != SQLITE_OK) throw sqlError(db, rc);
    if (!out.handle) throw AppError(err::SqlBase + SQLITE_MISUSE, QStringLiteral("空の SQL 文です。"));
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
            if (declared && qstricmp(declared, "DATE") == 0) {
                const QDate date = QDate::fromString(text, Qt::ISODate);
                if (date.isValid()) return QVariant(date);
            }
            return QVariant(text);
        }
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)), sqlite3_column_bytes(stmt, col)));
        default:
            return QVariant();
    }
}

void applyKey(sqlite3* db, const QString& password) {
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
}

// Touches the schema: with a wrong key this is where SQLCipher notices.
void verifyReadable(sqlite3* db) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString detail = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw AppError(
            err::NotADatabase,
            QStringLiteral("データベースを開けません。パスワードが違うか、データベースではないファイルです。(%1)")
                .arg(detail));
    }
}

// The process's one physical connection and the lock that goes with it.
class Engine {
public:
    ~Engine() { release(); }

    sqlite3* acquire() {
        const QString path = databasePath();
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            throw AppError(err::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
        // The same file as before: every statement still sees it as it is now.
        if (db_ && path == path_ && info.st_dev == dev_ && info.st_ino == ino_) return db_;
        release();
        openFresh(path, info);
        return db_;
    }

    void release() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        if (lockFd_ >= 0) ::close(lockFd_);  // closing the descriptor drops the lock
        lockFd_ = -1;
        path_.clear();
    }

private:
    void openFresh(const QString& path, const struct stat& info) {
        const QString password = databasePassword();
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) throw AppError(err::FileInUse, QStringLiteral("ファイル '%1' を読み書きできません。").arg(path));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            throw AppError(err::FileInUse,
                           QStringLiteral("データベース '%1' は他のプログラムが使用中です。").arg(path));
        }
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        try {
            if (rc != SQLITE_OK) throw sqlError(db, rc);
            applyKey(db, password);
            verifyReadable(db);
        } catch (...) {
            sqlite3_close(db);
            ::close(fd);
            throw;
        }
        db_ = db;
        lockFd_ = fd;
        path_ = path;
        dev_ = info.st_dev;
        ino_ = info.st_ino;
    }

    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    QString path_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

sqlite3* physical() {
    return engine().acquire();
}

}  // namespace

void Recordset::move(int count) {
    pos_ = std::clamp(pos_ + count, -1, rowCount());
}

const std::vector<QVariant>& Recordset::currentRow() const {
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
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return field(i);
    throw AppError(err::ItemNotFound, QStringLiteral("このコレクションには項目がありません。(%1)").arg(name));
}

Connection Connection::open() {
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
    open_ = false;
}

Recordset Connection::openRecordset(const QString& statement) {
    if (!open_) throw AppError(err::NotADatabase, QStringLiteral("データベースが開かれていません。"));
    sqlite3* db = physical();
    Statement stmt;
    prepare(db, statement, stmt);
    QStringList columns;
    const int count = sqlite3_column_count(stmt.handle);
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

void Connection::execute(const QString& statement) {
    if (!open_) throw AppError(err::NotADatabase, QStringLiteral("データベースが開かれていません。"));
    sqlite3* db = physical();
    Statement stmt;
    prepare(db, statement, stmt);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.handle)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) throw sqlError(db, rc);
    recordsAffected_ = sqlite3_changes(db);
}

QString databasePath() {
    return programPath(QStringLiteral("typDB.db"));
}

QString databasePassword() {
    const QString iniPath = programPath(QStringLiteral("quenor.ini"));
    if (!QFileInfo::exists(iniPath))
        throw AppError(err::Settings, QStringLiteral("設定ファイル '%1' が見つかりません。").arg(iniPath));
    QSettings ini(iniPath, QSettings::IniFormat);
    const QString password = ini.value(QStringLiteral("database/password")).toString();
    if (password.isEmpty())
        throw AppError(err::Settings,
                       QStringLiteral("設定ファイル '%1' にデータベースのパスワードがありません。").arg(iniPath));
    return password;
}

void releaseDatabase() {
    engine().release();
}

void createEncryptedDatabase(const QString& path, const QString& password, const QStringList& statements) {
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    sqlite3* db = nullptr;
    auto fail = [&](int rc) {
        AppError error = sqlError(db, rc);
        sqlite3_close(db);
        QFile::remove(temporary);
        throw error;
    };
    int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) fail(rc);
    applyKey(db, password);
    if ((rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK) fail(rc);
    for (const QString& statement : statements) {
        Statement stmt;
        try {
            prepare(db, statement, stmt);
        } catch (const AppError&) {
            sqlite3_finalize(stmt.handle);
            stmt.handle = nullptr;
            sqlite3_close(db);
            QFile::remove(temporary);
            throw;
        }
        while ((rc = sqlite3_step(stmt.handle)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt.handle);
            stmt.handle = nullptr;
            fail(rc);
        }
    }
    if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) fail(rc);
    sqlite3_close(db);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        throw AppError(err::FileInUse, QStringLiteral("ファイル '%1' を作成できません。").arg(path));
    }
}

}  // namespace quenor
