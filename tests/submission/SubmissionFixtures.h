/*
 * Helpers for the submission tests: SQL text that seeds users, runs and the server row of the test
 * database, CP932 conversion, decoding a sent form body back into ordered name and value pairs
 * with lookups, the expected order of the form fields, and a printer that shows QStrings readably
 * in gtest failures.
 */
#pragma once

#include "submission/Cp932.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quenor::test {

// One stored run of T30_成績 with plausible values; what a test varies is
// given, the rest follows from the run number.
struct StoredRun {
    int number = 1;
    int user = 1;
    int level = 1;
    QString kind = QStringLiteral("単語");
    QString clear = QStringLiteral("clear");
    int score = 100;
    QString date = QStringLiteral("2026-12-01");

    // Each chained arg fills the lowest remaining placeholder, so %1 to %8 take the values in call
    // order. The run number fills %4 as well, and that value is read back as MissLetters, so a
    // test can tell which run was picked: run 2 gives MissLetters 2.
    QString insert() const {
        return QStringLiteral(
                   "INSERT INTO T30_成績 VALUES (%1, %2, '%3', 120, 118, 24, 23, %4, 1, 97.5, 95.83333, "
                   "3.25, 38.4, 'J', 'Q', 2, '%5', 37, %6, '%7', %8)")
            .arg(number)
            .arg(user)
            .arg(date)
            .arg(number)
            .arg(kind)
            .arg(level)
            .arg(clear)
            .arg(score);
    }
};

inline QString userInsert(int id, const QString& name) {
    QString quoted = name;
    // Apostrophes are doubled so the name stays one SQL literal: O'Brien becomes 'O''Brien'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("INSERT INTO T20_名前 ([User-ID], 名前) VALUES (%1, '%2')").arg(id).arg(quoted);
}

// Has no WHERE, so every management row gets the host, port and path.
inline QString serverUpdate(const QString& host, int port, const QString& path = QStringLiteral("/typing/regist.asp")) {
    return QStringLiteral("UPDATE T50_KANRIMST SET SERVERNAME = '%1', PORTNO = %2, PATH = '%3'")
        .arg(host)
        .arg(port)
        .arg(path);
}

inline QByteArray toCp932Bytes(const char* utf8) {
    return toCp932(QString::fromUtf8(utf8));
}

// A form body read back into its fields (names as sent, values decoded).
inline QList<QPair<QString, QString>> decodeForm(const QByteArray& body) {
    QList<QPair<QString, QString>> fields;
    if (body.isEmpty()) return fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        fields.append(
            {QString::fromLatin1(pair.left(eq)), fromCp932(QByteArray::fromPercentEncoding(pair.mid(eq + 1)))});
    }
    return fields;
}

inline QStringList fieldNames(const QList<QPair<QString, QString>>& fields) {
    QStringList names;
    for (const auto& f : fields) names << f.first;
    return names;
}

// The first field with the name wins; "<absent>" keeps a missing field apart from one sent with an
// empty value.
inline QString fieldValue(const QList<QPair<QString, QString>>& fields, const QString& name) {
    for (const auto& f : fields)
        if (f.first == name) return f.second;
    return QStringLiteral("<absent>");
}

// The 21 form names in the order submissionFields is expected to produce them.
inline const QStringList kFieldOrder = {
    QStringLiteral("UserName"),       QStringLiteral("Password"),     QStringLiteral("Date"),
    QStringLiteral("AllLetters"),     QStringLiteral("InputLetters"), QStringLiteral("AllWords"),
    QStringLiteral("InputWords"),     QStringLiteral("MissLetters"),  QStringLiteral("MissWords"),
    QStringLiteral("CorrectLetters"), QStringLiteral("CorrectWords"), QStringLiteral("LPerSecond"),
    QStringLiteral("WPerMinute"),     QStringLiteral("FastKey"),      QStringLiteral("LateKey"),
    QStringLiteral("SurplusKey"),     QStringLiteral("Type"),         QStringLiteral("AllTime"),
    QStringLiteral("Level"),          QStringLiteral("Clear"),        QStringLiteral("Score"),
};

}  // namespace quenor::test

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
