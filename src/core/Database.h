#pragma once

#include "core/AppError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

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

// The database file of the program folder.
QString databasePath();
// The password from quenor.ini ([database] password). Throws AppError.
QString databasePassword();
// Ends the process's physical connection and frees the file lock (tests and
// the database tool use this; the program keeps it until it ends).
void releaseDatabase();

// Creates a keyed, empty SQLCipher file at `path` and runs `statements` in one
// transaction. Nothing is left behind when a statement fails. Throws AppError.
void createEncryptedDatabase(const QString& path, const QString& password, const QStringList& statements);

}  // namespace quenor
