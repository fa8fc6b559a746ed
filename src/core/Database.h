#pragma once

#include "core/AppError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace quenor {

// A static copy of a statement's result rows: walk it, read fields by
// position or by name (names compare without regard to letter case).
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, std::vector<std::vector<QVariant>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    bool eof() const { return pos_ >= rowCount(); }
    bool bof() const { return pos_ < 0 || rowCount() == 0; }
    int recordCount() const { return rowCount(); }
    int absolutePosition() const { return pos_; }
    void moveFirst() { pos_ = 0; }
    void moveNext() {
        if (pos_ < rowCount()) ++pos_;
    }
    void movePrevious() {
        if (pos_ >= 0) --pos_;
    }
    void moveLast() { pos_ = rowCount() == 0 ? 0 : rowCount() - 1; }
    // Moves by `count` rows from the current one (negative moves back).
    void move(int count);

    int fieldCount() const { return int(columns_.size()); }
    const QStringList& fieldNames() const { return columns_; }
    // Throws AppError when there is no current row or no such field.
    QVariant field(int index) const;
    QVariant field(const QString& name) const;

private:
    int rowCount() const { return int(rows_.size()); }
    const std::vector<QVariant>& currentRow() const;

    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = 0;
};

// One of the program's connections to typDB.db. The program opens and closes
// connections around each operation; behind them the process keeps one
// physical SQLCipher connection (keying costs ~33 ms), and an exclusive lock
// on the file keeps other processes out while it is open.
class Connection {
public:
    // Opens the program folder's typDB.db with the password of quenor.ini.
    // Throws AppError: file missing, in use by another program, wrong key,
    // settings without a password.
    static Connection open();

    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    // A read-only snapshot of a SELECT statement. Throws AppError.
    Recordset openRecordset(const QString& statement);
    // Runs one INSERT, UPDATE or DELETE; on failure nothing changes and
    // AppError is thrown.
    void execute(const QString& statement);
    // Rows changed by the last execute.
    int recordsAffected() const { return recordsAffected_; }
    void close();
    bool isOpen() const { return open_; }

private:
    Connection() = default;
    bool open_ = false;
    int recordsAffected_ = 0;
};

// A direct handle on one SQLCipher file for the steps that shape the file
// itself: making it, moving its schema to a newer version, replacing its
// problem material. Unlike the program's connections it can run several
// statements as one transaction.
class SqlSession {
public:
    // The program's typDB.db through the process's physical connection
    // (same key, same lock as every Connection). Throws AppError.
    static SqlSession program();
    // A new keyed file at `path`; an existing file there is an error.
    // Throws AppError.
    static SqlSession create(const QString& path, const QString& password);

    SqlSession(SqlSession&&) noexcept;
    SqlSession& operator=(SqlSession&&) = delete;
    SqlSession(const SqlSession&) = delete;
    SqlSession& operator=(const SqlSession&) = delete;
    ~SqlSession();

    // One statement of any kind (DDL, PRAGMA, INSERT ...). Throws AppError.
    void execute(const QString& statement);
    Recordset query(const QString& statement);
    // Runs `work` between BEGIN IMMEDIATE and COMMIT. When `work` throws, or
    // the commit fails, everything it did is rolled back and the error goes
    // on to the caller.
    void transaction(const std::function<void()>& work);
    // Closes an owned file (a no-op for the program's shared connection).
    void close();

private:
    SqlSession(sqlite3* db, bool owned) : db_(db), owned_(owned) {}
    sqlite3* db_ = nullptr;
    bool owned_ = false;
};

// The database file of the data folder.
QString databasePath();
// The settings file of the data folder (quenor.ini).
QString settingsPath();
// The password from quenor.ini ([database] password). Throws AppError.
QString databasePassword();
// The password a settings file names, or an empty text when the file or the
// value is missing.
QString passwordInSettings(const QString& iniPath);
// Ends the process's physical connection and frees the file lock (tests and
// the database tool use this; the program keeps it until it ends).
void releaseDatabase();

// Starts opening and keying the database file `path` with `password` on a
// thread of its own: deriving the key is the slowest step of the start, and
// the window system can start meanwhile. The program's first use of the
// database takes that connection when it is for the same file; any failure
// is left to that first use, which finds and reports it as always.
void openDatabaseEarly(const QString& path, const QString& password);

// Creates a keyed, empty SQLCipher file at `path` and runs `statements` in one
// transaction. Nothing is left behind when a statement fails. Throws AppError.
void createEncryptedDatabase(const QString& path, const QString& password, const QStringList& statements);

}  // namespace quenor
