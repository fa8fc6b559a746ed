/*
 * Rewrites a statement for SQLite in one left-to-right pass. Each character is copied unless it
 * starts a quoted literal, a bracketed name, a #date# literal or an identifier run, which the
 * helpers here read. An unterminated quote or bracket copies the rest of the statement as it
 * stands.
 */
#include "core/SqlDialect.h"

#include <QDate>

namespace quenor {

namespace {

// The full-width forms block: subtracting 0xFEE0 maps each one to its ASCII counterpart, so U+FF0D
// becomes '-' (U+002D).
bool isFullWidthAscii(QChar c) {
    return c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E;
}

bool isIdentifierChar(QChar c) {
    // Any character above 0x7F counts, so Japanese names are read as whole identifier runs.
    return c.isLetterOrNumber() || c == u'_' || isFullWidthAscii(c) || c.unicode() > 0x7F;
}

// Reads a quoted run starting at `from` (the opening quote); doubled quote
// characters stand for one. Returns the index after the closing quote, or -1.
qsizetype readQuoted(const QString& s, qsizetype from, QChar quote, QString& content) {
    content.clear();
    for (qsizetype i = from + 1; i < s.size(); ++i) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                content += quote;
                ++i;
                continue;
            }
            return i + 1;
        }
        content += s[i];
    }
    return -1;
}

QString singleQuoted(const QString& text) {
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

QDate parseDateLiteral(const QString& text) {
    const QString t = text.trimmed();
    // The formats are tried in order and the first valid one wins. A text matching none gives an
    // invalid date, and the caller then keeps the hash as plain text.
    for (const char* format : {"yyyy-MM-dd", "yyyy/M/d", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return {};
}

}  // namespace

QString toSqliteDialect(const QString& statement) {
    QString out;
    out.reserve(statement.size() + 16);
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
        const QChar c = statement[i];
        if (c == u'\'' || c == u'"') {
            QString content;
            const qsizetype end = readQuoted(statement, i, c, content);
            if (end < 0) {  // unterminated: leave it for SQLite to reject
                out += statement.mid(i);
                break;
            }
            // Both quote styles leave here as single-quoted text with inner single quotes doubled:
            // "it""s" becomes 'it"s', and 'a''b' stays 'a''b'.
            out += singleQuoted(content);
            i = end;
        } else if (c == u'[') {
            const qsizetype end = statement.indexOf(u']', i);
            if (end < 0) {
                out += statement.mid(i);
                break;
            }
            // Bracketed names are copied whole, so a full-width form inside brackets is never
            // folded.
            out += statement.mid(i, end - i + 1);
            i = end + 1;
        } else if (c == u'#') {
            const qsizetype end = statement.indexOf(u'#', i + 1);
            // end > 0 only tests that a closing hash was found, since indexOf from i + 1 cannot
            // return 0.
            const QDate date = end > 0 ? parseDateLiteral(statement.mid(i + 1, end - i - 1)) : QDate();
            if (date.isValid()) {
                out += singleQuoted(date.toString(Qt::ISODate));
                i = end + 1;
            } else {
                out += c;
                ++i;
            }
        } else if (isIdentifierChar(c)) {
            qsizetype end = i;
            bool hasFullWidth = false;
            bool hasOtherWide = false;
            while (end < n && isIdentifierChar(statement[end])) {
                const QChar w = statement[end];
                hasFullWidth = hasFullWidth || isFullWidthAscii(w);
                hasOtherWide = hasOtherWide || (w.unicode() > 0x7F && !isFullWidthAscii(w));
                ++end;
            }
            QString word = statement.mid(i, end - i);
            // Only names that are ASCII apart from their full-width forms are
            // folded: Japanese names keep their full-width slash.
            if (hasFullWidth && !hasOtherWide) {
                for (QChar& w : word)
                    if (isFullWidthAscii(w)) w = QChar(w.unicode() - 0xFEE0);
                // The brackets let the folded name hold characters such as '-' that SQLite would
                // not read as part of a bare name.
                word = u'[' + word + u']';
            }
            out += word;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace quenor
