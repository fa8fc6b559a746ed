/*
 * Turns a user's stored runs or per-key rows into CSV bytes and writes them to disk. historyCsv
 * reads the query chosen by selectOf and converts each field with fieldText. It hands the headers
 * and rows to csvDocument, which quotes fields through csvField. saveCsvFile then writes the bytes
 * through a QSaveFile.
 */
#include "results/CsvExport.h"

#include "core/Database.h"
#include "core/SqlLiterals.h"

#include <QSaveFile>

namespace quenor {

namespace {

// Prepended ahead of the UTF-8 text by csvDocument.
const QByteArray kBom("\xEF\xBB\xBF");

QString fieldText(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // Floating values go through gsPlainNumber rather than QVariant's own text; null
            // becomes an empty field.
            return gsPlainNumber(v.toDouble());
        default:
            return v.toString();
    }
}

QString selectOf(CsvContent content, qint16 userId) {
    // The user's name is a subquery column, so it leads every row. userId is a qint16 and so
    // enters the SQL as a plain number.
    const QString name = QStringLiteral("(SELECT 名前 FROM T20_名前 WHERE [User-ID]=%1) AS 名前").arg(userId);
    if (content == CsvContent::Runs)
        return QStringLiteral("SELECT %1, T30_成績.*\nFROM T30_成績\nWHERE UserID=%2\nORDER BY 回数")
            .arg(name)
            .arg(userId);
    return QStringLiteral("SELECT %1, T31_キー成績.*\nFROM T31_キー成績\nWHERE UserID=%2\nORDER BY 順番, キー")
        .arg(name)
        .arg(userId);
}

}  // namespace

QString csvField(const QString& value) {
    const bool quote = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r');
    if (!quote) return value;
    QString escaped = value;
    // a"b becomes "a""b" once wrapped in quotes.
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QByteArray csvDocument(const QStringList& headers, const std::vector<QStringList>& rows) {
    const auto line = [](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields) quoted << csvField(f);
        // Every line, the last included, ends in CR LF.
        return quoted.join(u',') + QStringLiteral("\r\n");
    };
    QString text = line(headers);
    for (const QStringList& row : rows) text += line(row);
    return kBom + text.toUtf8();
}

QByteArray historyCsv(CsvContent content, qint16 userId) {
    Connection db = Connection::open();
    Recordset rs = db.openRecordset(selectOf(content, userId));
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i) row << fieldText(rs.field(i));
        rows.push_back(row);
    }
    db.close();
    // The header row is the recordset's field names, so the first column is 名前, followed by the
    // table's columns.
    return csvDocument(rs.fieldNames(), rows);
}

bool saveCsvFile(const QString& path, const QByteArray& bytes, QString& error, const CsvWriter& write) {
    QSaveFile file(path);
    // Never write into the target directly: only a finished file replaces it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const qint64 written = write ? write(file, bytes) : file.write(bytes);
    if (written != bytes.size()) {
        // When the device reports no error, as with a short count from a test writer, the reason
        // falls back to a fixed text.
        error = file.errorString().isEmpty() || file.error() == QFileDevice::NoError
                    ? QStringLiteral("書き込みが途中で失敗しました (ディスクがいっぱいかもしれません)。")
                    : file.errorString();
        // Discards the temporary file so the target is never replaced.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QString csvSaveFailedText(const QString& path, const QString& reason) {
    // The two-argument arg fills both markers at once, so a "%2" inside the path is not replaced
    // by the reason.
    return QStringLiteral("CSV ファイルを保存できませんでした。\r\n%1\r\n%2").arg(path, reason);
}

}  // namespace quenor
