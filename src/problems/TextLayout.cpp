/*
 * Lays out a single-line problem text for display by inserting CR LF pairs; gsMondaiBuild picks no
 * change, a greedy word wrap or fixed-width chunks. Words are cut by the shared helper wordFrom,
 * which gsWordGet also uses with a 1-based start. giWordCount counts space-to-non-space
 * transitions instead.
 */
#include "problems/TextLayout.h"

#include "core/AppError.h"
#include "core/MessageBox.h"

#include <limits>

namespace quenor {

namespace {

// The word from the 0-based index `from`; texts longer than a 16-bit
// position are walked with this, so layout never stops at 32767 characters.
QString wordFrom(const QString& text, qsizetype from) {
    // Out of range gives "". In range the word has at least one character, so callers that advance
    // by its length always move on. For "ab cd", index 0 gives "ab " and index 3 gives "cd".
    if (from < 0 || from >= text.size()) return {};
    const qsizetype space = text.indexOf(u' ', from);
    const qsizetype end = space < 0 ? text.size() : space + 1;
    return text.mid(from, end - from);
}

}  // namespace

QString gsMondaiBuild(const QString& vsText, qint16 viWidth, qint16 viSwitch) {
    switch (viSwitch) {
        case LayoutAsIs:
            return vsText;
        case LayoutWordWrap:
            return gsWordWrapBuild(vsText, viWidth);
        case LayoutChunks:
            return gsCharWrapBuild(vsText, viWidth);
        default:
            giMsgBox(QStringLiteral("Error in:gsMondaiBuild viSwitch=") + QString::number(viSwitch));
            return {};
    }
}

QString gsWordWrapBuild(const QString& vsText, qint16 viWidth) {
    QString result;
    // Room for the text plus a rough allowance for the added CR LF pairs; only a capacity hint.
    result.reserve(vsText.size() + vsText.size() / 16 + 2);
    qsizetype lineLen = 0;
    qsizetype pos = 0;
    const qsizetype len = vsText.size();
    while (pos < len) {
        const QString word = wordFrom(vsText, pos);
        const qsizetype wl = word.size();
        pos += wl;
        if (wl > viWidth) {
            giMsgBox(QStringLiteral("Error in gsWordWrapBuild") + CrLf +
                     QStringLiteral("一行に入りきらない単語が含まれています。"));
            break;
        }
        // Width 6 on "ab cd ef": "ab " (3) and "cd " (6) fit, but "ef" would make 8, so the result
        // is "ab cd \r\nef". The first word always fits, since a longer one has already stopped
        // the loop.
        if (lineLen + wl <= viWidth) {
            result += word;
            lineLen += wl;
        } else {
            result += CrLf;
            result += word;
            lineLen = wl;
        }
    }
    return result;
}

QString gsCharWrapBuild(const QString& vsText, qint16 viWidth) {
    QString result;
    qsizetype start = 0;
    const qsizetype len = vsText.size();
    // A width below 1 could never advance; the whole text is one chunk then.
    if (viWidth >= 1) {
        result.reserve(len + 2 * (len / viWidth) + 2);
        // Strictly less, so the last chunk keeps 1 to viWidth characters. "abcdefg" with width 3
        // gives "abc", "def", "g", and "abcdef" gives "abc", "def" with no trailing CR LF. An
        // empty text gives "".
        while (start + viWidth < len) {
            result += QStringView(vsText).mid(start, viWidth);
            result += CrLf;
            start += viWidth;
        }
    }
    result += QStringView(vsText).mid(start);
    return result;
}

QString gsWordGet(const QString& vsText, qint16 viStart) {
    // viStart 1 becomes index 0; a start of 0 or below falls under 0 and gives "".
    return wordFrom(vsText, qsizetype(viStart) - 1);
}

qint16 giWordCount(const QString& vsText) {
    qint32 count = 0;
    QChar previous = u' ';
    for (const QChar c : vsText) {
        // previous starts as a space so a word at the very start counts: "  a  b" gives 2.
        if (c != u' ' && previous == u' ') ++count;
        previous = c;
    }
    // Counted in 32 bits so the overflow is seen before narrowing to qint16.
    if (count > std::numeric_limits<qint16>::max())
        throw AppError(err::Overflow, QStringLiteral("オーバーフローしました。"));
    return qint16(count);
}

}  // namespace quenor
