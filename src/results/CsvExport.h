#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;

namespace quenor {

// The history as CSV for spreadsheet programs: UTF-8 with a byte order mark
// (so that the Japanese headers open correctly), CR LF between rows, and a
// field quoted only when it holds a comma, a quote or a line break (its
// quotes doubled).

QString csvField(const QString& value);
QByteArray csvDocument(const QStringList& headers, const std::vector<QStringList>& rows);

// What is exported: the user's runs (every column of T30_成績) or their
// per-key rows (every column of T31_キー成績), each row led by the user's
// name, in the order they were stored.
enum class CsvContent { Runs, KeyRows };
// Reads the rows of `userId`. Throws AppError.
QByteArray historyCsv(CsvContent content, qint16 userId);

// Writes `bytes` to `path` through a temporary file in the same folder that
// replaces the target only when everything was written: a failure leaves no
// half-written file (and an older file at `path` as it was). `write` stands
// in for the device's write in tests. False with the reason in `error`.
using CsvWriter = std::function<qint64(QIODevice&, const QByteArray&)>;
bool saveCsvFile(const QString& path, const QByteArray& bytes, QString& error, const CsvWriter& write = {});

// The box text for a file that could not be saved.
QString csvSaveFailedText(const QString& path, const QString& reason);

}  // namespace quenor
