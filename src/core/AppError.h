#pragma once

#include <QString>

#include <exception>

namespace quenor {

// A trapped run-time error: what a procedure's error trap receives. The
// number and description end up in the procedure's report box.
class AppError : public std::exception {
public:
    AppError(qint32 number, QString description, QString source = {})
        : number_(number),
          description_(std::move(description)),
          source_(std::move(source)),
          what_(description_.toStdString()) {}

    qint32 number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    qint32 number_;
    QString description_;
    QString source_;
    std::string what_;
};

// Error numbers the program raises itself or maps platform failures onto.
namespace err {
constexpr qint32 Overflow = 6;            // a value does not fit its variable
constexpr qint32 TypeMismatch = 13;       // a text that is not the number or date expected
constexpr qint32 NoAudioSystem = 48;      // the audio system cannot be loaded
constexpr qint32 NoSuchFile = 53;         // a picture or sound file is missing
constexpr qint32 PrinterFailure = 482;    // no printer, or the printer failed
constexpr qint32 ObjectInvalid = 3420;    // a database handle that is no longer open
constexpr qint32 InvalidUseOfNull = 94;   // Null stored into a typed variable
constexpr qint32 OwnError = 2000;         // a procedure's own detected failure
constexpr qint32 FileNotFound = 3024;     // the database file is missing
constexpr qint32 NotADatabase = 3031;     // wrong password or not a database
constexpr qint32 FileInUse = 3045;        // another program holds the database
constexpr qint32 ItemNotFound = 3265;     // no field of that name
constexpr qint32 NoCurrentRecord = 3021;  // read past the last row
constexpr qint32 SqlBase = 3000;          // 3000 + SQLite's primary result code
constexpr qint32 Settings = 3100;         // quenor.ini missing or without a password
}  // namespace err

}  // namespace quenor
