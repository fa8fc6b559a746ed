/*
 * Reads the four material text files of a folder into a Material, checking every line and throwing
 * an AppError that names the file and line at the first fault. It also turns a Material back into
 * the SQL INSERT statements that fill the database. loadMaterial runs the four readers in a fixed
 * order; each reader gets its lines from readLines and appends to the one Material it is given.
 * difficulty scores a text by locating each character with keyOf in the two layout strings, and
 * materialStatements stores that score as the Difficulty of every word and fragment.
 */
#include "problems/Material.h"

#include "core/AppError.h"
#include "core/SqlLiterals.h"
#include "keyboard/KeyTable.h"
#include "problems/Kana.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace quenor::material {

namespace {

// Levels run from 1 to kLevels; the pools file and every genre of the limits file need exactly one
// line per level.
constexpr int kLevels = 10;
constexpr int kGenres = 3;  // the timed genres 0 to 2
constexpr qint32 kOffKeyboardCost = 5;
// Both markers are negative, so they never equal an index returned by indexOf.
constexpr qint32 kSpaceKey = -1;
constexpr qint32 kNoKey = -2;

// The default value (kNoKey, row -1) means the character is neither in a layout string nor a
// space.
struct KeyOf {
    qint32 key = kNoKey;  // entry index shared by a key's two characters
    int row = -1;         // 0 digits, 1 upper, 2 home, 3 lower
    bool shifted = false;
};

// Maps a layout index to a keyboard row: 0 to 12 give row 0, 13 to 24 row 1, 25 to 36 row 2, and
// anything higher row 3. For example, index 30 gives row 2.
int rowOfEntry(qsizetype index) {
    return index < 13 ? 0 : index < 25 ? 1 : index < 37 ? 2 : 3;
}

// The unshifted string is searched first, so a character found in both strings counts as
// unshifted. A shifted character and its unshifted partner share an index, so difficulty's repeat
// check treats them as the same key.
KeyOf keyOf(QChar c) {
    if (c == u' ') return {kSpaceKey, -1, false};
    qsizetype i = kUnshiftedLayout.indexOf(c);
    if (i >= 0) return {qint32(i), rowOfEntry(i), false};
    i = kShiftedLayout.indexOf(c);
    if (i >= 0) return {qint32(i), rowOfEntry(i), true};
    return {};
}

// Home row 2 costs 1, digit row 0 costs 3, and any other row costs 2.
qint32 rowCost(int row) {
    return row == 0 ? 3 : row == 2 ? 1 : 2;
}

AppError fileError(const QString& file, int line, const QString& what) {
    return AppError(err::OwnError, QStringLiteral("%1:%2: %3").arg(file, QString::number(line), what));
}

struct Line {
    int number;
    QString text;
};

// The meaningful lines of a material file: comments (# at the start) and
// blank lines dropped, line ends trimmed.
QList<Line> readLines(const QString& folder, const QString& name) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    // The text is split on '\n' only; the loop below removes the '\r' left by CRLF line ends.
    const QStringList all = QString::fromUtf8(file.readAll()).split(u'\n');
    QList<Line> lines;
    for (int i = 0; i < all.size(); ++i) {
        QString text = all.at(i);
        while (text.endsWith(u'\r') || text.endsWith(u' ')) text.chop(1);
        // A line of nothing but spaces is empty after trimming and is dropped as blank.
        if (text.isEmpty() || text.startsWith(u'#')) continue;
        // The kept number is 1-based and counts dropped lines, so an error points at the real line
        // in the file.
        lines.append({i + 1, text});
    }
    return lines;
}

// toInt fails on empty or non-numeric text. Both bounds are inclusive.
int parseInt(const QString& file, const Line& line, const QString& text, int low, int high) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        throw fileError(file, line.number,
                        QStringLiteral("expected a number from %1 to %2, got '%3'").arg(low).arg(high).arg(text));
    return v;
}

// Each line adds new characters to one level, and level L's pool is the additions of levels 1 to L
// joined in level order, whatever order the lines have. For example, level 1 "fj" and level 2 "dk"
// give the pools "fj" and "fjdk".
void readPools(const QString& folder, Material& m) {
    const QString name = QStringLiteral("T10_RANDAM.txt");
    // The list is sized to kLevels up front so that lines can fill their slot (level - 1) in any
    // order.
    QStringList additions(kLevels);
    // The set is shared by all levels, so a character may be added only once in the whole file,
    // and no pool holds a character twice.
    QSet<QChar> seen;
    QSet<int> levels;
    for (const Line& line : readLines(folder, name)) {
        const qsizetype tab = line.text.indexOf(u'\t');
        if (tab < 0) throw fileError(name, line.number, QStringLiteral("expected <level><TAB><characters>"));
        const int level = parseInt(name, line, line.text.left(tab), 1, kLevels);
        if (levels.contains(level)) throw fileError(name, line.number, QStringLiteral("level listed twice"));
        levels.insert(level);
        const QString added = line.text.mid(tab + 1);
        if (added.isEmpty()) throw fileError(name, line.number, QStringLiteral("a level must add characters"));
        for (const QChar c : added) {
            // Space is rejected here explicitly because isKeyboardCharacter accepts it.
            if (c == u' ' || !isKeyboardCharacter(c))
                throw fileError(name, line.number, QStringLiteral("'%1' is not a key of the layout").arg(c));
            if (seen.contains(c)) throw fileError(name, line.number, QStringLiteral("'%1' was added before").arg(c));
            seen.insert(c);
        }
        additions[level - 1] = added;
    }
    // Levels are in range and never repeated, so ten distinct levels means every level has a line.
    if (levels.size() != kLevels)
        throw fileError(name, 0, QStringLiteral("every level from 1 to %1 needs a line").arg(kLevels));
    QString pool;
    for (const QString& added : additions) {
        pool += added;
        m.pools.append(pool);
    }
    m.poolAdditions = additions;
}

// Splits "<romaji><TAB><written><TAB><reading>" and checks that the three
// are cut into the same words and that the romaji is the game's own
// spelling of the reading, so that a wrong reading or a wrong romaji stops
// the build here.
Japanese readJapanese(const QString& file, const Line& line, QString& romaji) {
    // A missing or extra tab gives a column count other than 3 and fails.
    const QStringList columns = line.text.split(u'\t');
    if (columns.size() != 3)
        throw fileError(file, line.number, QStringLiteral("expected <romaji><TAB><written form><TAB><reading>"));
    romaji = columns.at(0);
    const Japanese japanese{columns.at(1), columns.at(2)};
    const qsizetype words = romaji.split(u' ').size();
    if (japanese.written.isEmpty() || japanese.written.split(u' ').size() != words ||
        japanese.reading.split(u' ').size() != words)
        throw fileError(file, line.number,
                        QStringLiteral("the written form and the reading must have as many words as the romaji"));
    QString spelled;
    try {
        spelled = kana::defaultRomaji(japanese.reading);
    } catch (const AppError& e) {
        throw fileError(file, line.number, e.description());
    }
    if (spelled != romaji)
        throw fileError(
            file, line.number,
            QStringLiteral("the reading '%1' is spelled '%2', not '%3'").arg(japanese.reading, spelled, romaji));
    return japanese;
}

void readWords(const QString& folder, Material& m) {
    const QString name = QStringLiteral("T11_WORD.txt");
    // A word has no spaces, so readJapanese's word count also forces its written form and reading
    // to contain no spaces.
    static const QRegularExpression word(QStringLiteral("^[a-z]+$"));
    QSet<QString> seen;
    for (const Line& line : readLines(folder, name)) {
        QString romaji;
        const Japanese japanese = readJapanese(name, line, romaji);
        if (!word.match(romaji).hasMatch())
            throw fileError(name, line.number, QStringLiteral("a word is lower-case letters a-z only"));
        // The words and wordJapanese lists are appended together, so index i of one matches index
        // i of the other.
        if (seen.contains(romaji))
            throw fileError(name, line.number, QStringLiteral("'%1' is listed twice").arg(romaji));
        seen.insert(romaji);
        m.words.append(romaji);
        m.wordJapanese.append(japanese);
    }
}

// "[1]" to "[3]" headers select the section that the following lines belong to. A header may
// appear again later, and later lines then append to that section. Duplicates are checked per
// section, so one fragment may appear in two sections.
void readFragments(const QString& folder, Material& m) {
    const QString name = QStringLiteral("T12_STORY.txt");
    static const QRegularExpression fragment(QStringLiteral("^[a-z]+( [a-z]+)*$"));
    static const QRegularExpression section(QStringLiteral("^\\[([1-3])\\]$"));
    // A value of 0 means no header has been read yet.
    int bunrui = 0;
    std::array<QSet<QString>, 3> seen;
    for (const Line& line : readLines(folder, name)) {
        const auto header = section.match(line.text);
        if (header.hasMatch()) {
            bunrui = header.captured(1).toInt();
            continue;
        }
        if (bunrui == 0) throw fileError(name, line.number, QStringLiteral("a fragment before any [1], [2] or [3]"));
        QString romaji;
        const Japanese japanese = readJapanese(name, line, romaji);
        if (!fragment.match(romaji).hasMatch())
            throw fileError(name, line.number,
                            QStringLiteral("a fragment is words of letters a-z joined by single spaces"));
        QSet<QString>& known = seen[size_t(bunrui - 1)];
        if (known.contains(romaji))
            throw fileError(name, line.number, QStringLiteral("'%1' is listed twice").arg(romaji));
        known.insert(romaji);
        m.fragments[size_t(bunrui - 1)].append(romaji);
        m.fragmentJapanese[size_t(bunrui - 1)].append(japanese);
    }
}

void readLimits(const QString& folder, Material& m) {
    const QString name = QStringLiteral("T40_TIMEOUT.txt");
    QSet<int> seen;
    for (const Line& line : readLines(folder, name)) {
        // simplified() turns tabs and runs of spaces into single spaces, so the fields may be
        // separated by any whitespace.
        const QStringList parts = line.text.simplified().split(u' ');
        if (parts.size() != 3)
            throw fileError(name, line.number, QStringLiteral("expected <genre> <level> <keys per minute>"));
        TimeLimitRow row;
        row.mondai = qint16(parseInt(name, line, parts[0], 0, kGenres - 1));
        row.level = qint16(parseInt(name, line, parts[1], 1, kLevels));
        // The lower bound of 1 keeps the divisor in msPerCharacterFor from being zero.
        row.targetKeysPerMinute = parseInt(name, line, parts[2], 1, 2000);
        row.msPerChar = msPerCharacterFor(row.targetKeysPerMinute);
        // Levels stay below 100, so the key is unique; for example, genre 2 level 7 gives 207.
        const int key = row.mondai * 100 + row.level;
        if (seen.contains(key)) throw fileError(name, line.number, QStringLiteral("genre and level listed twice"));
        seen.insert(key);
        m.limits.append(row);
    }
    // With in-range values and no repeats, 30 distinct keys means every genre and level pair is
    // present.
    if (seen.size() != kGenres * kLevels)
        throw fileError(name, 0, QStringLiteral("every genre 0 to 2 needs all ten levels"));
}

}  // namespace

bool isKeyboardCharacter(QChar c) {
    return keyOf(c).key != kNoKey;
}

// previousRow is not reset by a space or by an off-keyboard character, so a row change is measured
// against the last keyboard character that has a row. The repeat check also covers the space key:
// "  " costs 1, then 1 + 1, for a total of 3.
qint32 difficulty(const QString& text) {
    qint32 total = 0;
    qint32 previousKey = kNoKey;
    int previousRow = -1;
    for (const QChar c : text) {
        const KeyOf k = keyOf(c);
        if (k.key == kNoKey) {
            total += kOffKeyboardCost;
            // An off-keyboard character breaks a run of repeats, because no later key can equal
            // kNoKey.
            previousKey = kNoKey;
            continue;
        }
        if (k.key == kSpaceKey) {
            total += 1;
        } else {
            total += rowCost(k.row) + (k.shifted ? 2 : 0);
            // The letter is compared in lower case, so a capital of these letters also gets the
            // extra 2.
            if (QStringLiteral("cfjlpqvx").contains(c.toLower())) total += 2;
            if (previousRow >= 0 && k.row != previousRow) total += 1;
            previousRow = k.row;
        }
        if (k.key == previousKey) total += 1;
        previousKey = k.key;
    }
    return total;
}

qint32 msPerCharacterFor(qint32 targetKeysPerMinute) {
    // Integer division rounds down. For example, a target of 300 keys per minute gives 250 ms; a
    // typist at that speed needs 200 ms per key, which is 80 % of 250.
    return 75000 / targetKeysPerMinute;
}

// The first fault throws and stops the remaining readers; the partly filled Material is discarded.
Material loadMaterial(const QString& folder) {
    Material m;
    readPools(folder, m);
    readWords(folder, m);
    readFragments(folder, m);
    readLimits(folder, m);
    return m;
}

QStringList materialStatements(const Material& m) {
    // Built by concatenation: a pool holds "%" and digits, which arg() would
    // take for place markers.
    auto quoted = [](const QString& text) { return u'\'' + gsSqlEscape(text) + u'\''; };
    auto n = [](qint64 v) { return QString::number(v); };
    QStringList out;
    // A pool's ID is its level number.
    for (int level = 1; level <= m.pools.size(); ++level)
        out.append(QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (") + n(level) + QStringLiteral(", ") +
                   quoted(m.pools.at(level - 1)) + u')');
    // The Japanese of a row that has none (a hand-made material) is NULL.
    auto japanese = [&](const QList<Japanese>& list, qsizetype i) -> QString {
        // An index past the end of the Japanese list writes NULL into both the written and reading
        // columns.
        if (i >= list.size()) return QStringLiteral(", NULL, NULL");
        return QStringLiteral(", ") + quoted(list.at(i).written) + QStringLiteral(", ") + quoted(list.at(i).reading);
    };
    qint32 id = 0;
    for (qsizetype i = 0; i < m.words.size(); ++i) {
        const QString& w = m.words.at(i);
        out.append(QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Difficulty, 表記, 読み) VALUES (") + n(++id) +
                   QStringLiteral(", ") + quoted(w) + QStringLiteral(", ") + n(difficulty(w)) +
                   japanese(m.wordJapanese, i) + u')');
    }
    // The ID is reset once, not once per section, so T12_STORY IDs run on across sections. For
    // example, 4 fragments in section 1 and 2 in section 2 get IDs 1 to 4, then 5 and 6.
    id = 0;
    for (int b = 1; b <= 3; ++b) {
        const QStringList& fragments = m.fragments[size_t(b - 1)];
        for (qsizetype i = 0; i < fragments.size(); ++i)
            out.append(QStringLiteral("INSERT INTO T12_STORY (ID, 問題, Bunrui, Difficulty, 表記, 読み) VALUES (") +
                       n(++id) + QStringLiteral(", ") + quoted(fragments.at(i)) + QStringLiteral(", ") + n(b) +
                       QStringLiteral(", ") + n(difficulty(fragments.at(i))) +
                       japanese(m.fragmentJapanese[size_t(b - 1)], i) + u')');
    }
    // Only msPerChar is stored; the target speed is not written to the database.
    for (const TimeLimitRow& r : m.limits)
        out.append(QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (") + n(r.mondai) +
                   QStringLiteral(", ") + n(r.level) + QStringLiteral(", ") + n(r.msPerChar) + u')');
    return out;
}

}  // namespace quenor::material
