/*
 * A reading is made typeable in two passes. plainSyllables cuts the hiragana form into the longest
 * pieces the table knows. syllables then reworks ん, っ and ー from their neighbours and the romaji
 * built so far. The table is parsed from tab-separated text, once for the built-in copy. Each
 * row's first spelling becomes a syllable's spelling and all of them its accepted list.
 */
#include "problems/Kana.h"

#include "core/AppError.h"

#include <QFile>

namespace quenor::kana {

namespace {

constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kN = u'ん';
constexpr char16_t kLongMark = u'ー';

bool isVowel(QChar c) {
    return QStringLiteral("aiueo").contains(c);
}

// A single n before these would join them (na, ya, a), so ん needs "nn".
bool joinsAnN(const QString& nextSpelling) {
    return !nextSpelling.isEmpty() && QStringLiteral("aiueoyn").contains(nextSpelling.front());
}

void appendUnique(QStringList& list, const QString& s) {
    if (!list.contains(s)) list.append(s);
}

// The table's pieces of `reading` (longest match first), spaces kept.
QList<Syllable> plainSyllables(const QString& reading, const KanaTable& table) {
    // Matching runs on the hiragana form while kana is cut from the original reading at the same
    // index, which holds because the conversion keeps the length.
    const QString hira = toHiragana(reading);
    QList<Syllable> out;
    for (qsizetype i = 0; i < hira.size();) {
        if (hira.at(i) == u' ') {
            out.append(Syllable{QStringLiteral(" "), QStringLiteral(" "), {QStringLiteral(" ")}});
            ++i;
            continue;
        }
        qsizetype length = 0;
        const QStringList* found = nullptr;
        // Two characters are tried first, so a kana with its small companion is one syllable when
        // the table lists the pair.
        for (qsizetype n : {2, 1}) {
            if (i + n > hira.size()) continue;
            found = table.spellings(hira.mid(i, n));
            if (found) {
                length = n;
                break;
            }
        }
        if (!found)
            throw AppError(err::OwnError,
                           QStringLiteral("'%1' in '%2' is not a kana of the table").arg(reading.at(i), reading));
        Syllable s{reading.mid(i, length), found->front(), *found};
        // A kana with its small companion may be typed as its two parts.
        if (length == 2) {
            const QStringList* first = table.spellings(hira.mid(i, 1));
            const QStringList* second = table.spellings(hira.mid(i + 1, 1));
            // e.g. if the pair's spellings are kya and its parts give ki and xya, kixya is added
            // after kya.
            if (first && second)
                for (const QString& a : *first)
                    for (const QString& b : *second) appendUnique(s.accepted, a + b);
        }
        out.append(s);
        i += length;
    }
    return out;
}

QChar lastVowel(const QString& romaji) {
    for (qsizetype i = romaji.size() - 1; i >= 0; --i)
        if (isVowel(romaji.at(i))) return romaji.at(i);
    // Null when the romaji has no vowel yet, as at the start of a reading.
    return {};
}

}  // namespace

KanaTable KanaTable::parse(const QString& text) {
    KanaTable table;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming drops surrounding blanks; the first tab inside separates the kana from its
        // space-separated spellings.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype tab = line.indexOf(u'\t');
        const QStringList spellings = tab < 0 ? QStringList{} : line.mid(tab + 1).split(u' ', Qt::SkipEmptyParts);
        const QString kana = tab < 0 ? QString() : line.left(tab);
        // A line with no tab, no spelling or a repeated kana is rejected; the number given is the
        // 1-based line, counting blank and comment lines.
        if (kana.isEmpty() || spellings.isEmpty() || table.rows_.contains(kana))
            throw AppError(err::OwnError, QStringLiteral("KanaTable.txt:%1: expected a new kana, a TAB and its "
                                                         "spellings")
                                              .arg(i + 1));
        table.rows_.insert(kana, spellings);
    }
    return table;
}

const KanaTable& KanaTable::builtIn() {
    // If opening the resource throws, the static stays uninitialised and the next call tries
    // again.
    static const KanaTable table = [] {
        QFile file(QStringLiteral(":/quenor/KanaTable.txt"));
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(err::FileNotFound, QStringLiteral("the built-in kana table is missing"));
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

const QStringList* KanaTable::spellings(const QString& kana) const {
    const auto it = rows_.constFind(kana);
    return it == rows_.cend() ? nullptr : &it.value();
}

QString toHiragana(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= u'ァ' && c.unicode() <= u'ヶ') c = QChar(char16_t(c.unicode() - 0x60));
    return out;
}

QList<Syllable> syllables(const QString& reading, const KanaTable& table) {
    const QList<Syllable> plain = plainSyllables(reading, table);
    QList<Syllable> out;
    QString romajiSoFar;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        Syllable s = plain.at(i);
        const Syllable* next = i + 1 < plain.size() ? &plain.at(i + 1) : nullptr;
        const QChar head = toHiragana(s.kana).front();
        // Only a lone ん is reworked; before a joining kana it is "nn", and at the end of the
        // reading, with no next syllable, "n".
        if (head == kN && s.kana.size() == 1) {
            const bool needsTwo = next && joinsAnN(next->spelling);
            s.spelling = needsTwo ? QStringLiteral("nn") : QStringLiteral("n");
            // The single "n" is dropped before a joining kana; the chosen spelling then moves to
            // the front without a duplicate.
            if (needsTwo) s.accepted.removeAll(QStringLiteral("n"));
            s.accepted.removeAll(s.spelling);
            s.accepted.prepend(s.spelling);
        } else if (head == kSmallTsu && s.kana.size() == 1 && next && next->spelling != QStringLiteral(" ") &&
                   !isVowel(next->spelling.front()) && next->spelling.front() != u'n') {
            // っ joins the kana it doubles: one syllable, typed kki or xtuki.
            Syllable joined{s.kana + next->kana, next->spelling.front() + next->spelling, {}};
            // っ before a space, a vowel or an n, or at the end, stays alone with its table
            // spellings. Otherwise each spelling of the next kana is doubled where it starts with
            // a consonant (ka gives kka), then each っ spelling is put before each of them.
            for (const QString& a : next->accepted)
                if (!isVowel(a.front()) && a.front() != u'n') appendUnique(joined.accepted, a.front() + a);
            for (const QString& tsu : s.accepted)
                for (const QString& a : next->accepted) appendUnique(joined.accepted, tsu + a);
            joined.accepted.removeAll(joined.spelling);
            joined.accepted.prepend(joined.spelling);
            s = joined;
            // The next syllable is used up here, so it is not emitted again.
            ++i;
        } else if (head == kLongMark) {
            // The vowel is the last in all romaji so far, across spaces; e.g. after "ka" ー is
            // spelled "a". With no vowel yet ー keeps the table's spellings.
            const QChar vowel = lastVowel(romajiSoFar);
            if (!vowel.isNull()) {
                s.spelling = QString(vowel);
                s.accepted.prepend(s.spelling);
            }
        }
        // A joined っ syllable adds its doubled form, so a later ー sees the vowel of the kana it
        // doubled.
        romajiSoFar += s.spelling;
        out.append(s);
    }
    return out;
}

QString defaultRomaji(const QString& reading, const KanaTable& table) {
    QString out;
    // e.g. a reading ending in ん yields a trailing "n".
    for (const Syllable& s : syllables(reading, table)) out += s.spelling;
    return out;
}

}  // namespace quenor::kana
