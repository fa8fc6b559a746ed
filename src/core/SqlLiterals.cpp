/*
 * Turns values into the text of SQL literals. Blanks become null, floats and doubles become plain
 * decimal without exponent, booleans become -1 or 0, dates become #yyyy-MM-dd#, and other values
 * keep their Qt text form.
 */
#include "core/SqlLiterals.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quenor {

namespace {

// Only text with a point loses trailing zeros: "2.500" gives "2.5" and "3.000" gives "3", while
// "100" is kept.
QString stripZeros(QString text) {
    if (!text.contains(u'.')) return text;
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

// Only the space character is trimmed; tabs and line breaks count as content.
QString trimSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

}  // namespace

bool gbIsBlank(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    return trimSpaces(v.toString()).isEmpty();
}

QString gsPlainNumber(double value) {
    char buffer[400];
    // Fixed notation with no precision gives the shortest text that reads back to the same double,
    // so 0.1 is written "0.1". 400 characters hold the longest such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return QString::number(value, 'f', 6);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Singles are written with 7 significant digits, trailing zeros dropped.
QString gsPlainNumber(float value) {
    if (value == 0.0f || !std::isfinite(value)) return QStringLiteral("0");
    // Decimals are counted from the leading digit so that 7 significant digits remain. For
    // 123.456f the exponent is 2, so 4 decimals give "123.4560" and then "123.456".
    const int exponent = int(std::floor(std::log10(std::fabs(double(value)))));
    const int decimals = std::max(0, 6 - exponent);
    QString text = stripZeros(QString::number(double(value), 'f', decimals));
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString gsSqlValue(const QVariant& v) {
    if (gbIsBlank(v)) return QStringLiteral("null");
    switch (v.typeId()) {
        case QMetaType::Float:
            return gsPlainNumber(v.toFloat());
        case QMetaType::Double:
            return gsPlainNumber(v.toDouble());
        case QMetaType::Bool:
            // True is written -1, not 1.
            return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        default:
            return v.toString();
    }
}

QString gsSqlDate(const QVariant& v) {
    if (gbIsBlank(v)) return QStringLiteral("null");
    QDate date = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    if (!date.isValid()) date = QDate::fromString(v.toString(), Qt::ISODate);
    return u'#' + date.toString(Qt::ISODate) + u'#';
}

QString gsSqlEscape(const QString& text, QChar quote) {
    QString out = text;
    out.replace(quote, QString(2, quote));
    return out;
}

}  // namespace quenor
