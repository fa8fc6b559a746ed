#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quenor::kana {

// The kana → romaji table (src/problems/KanaTable.txt, built into the
// program): for each kana, or kana with its small companion, the spellings
// that type it, the game's own first.
class KanaTable {
public:
    // Reads the table's text. Throws AppError naming the line of a fault.
    static KanaTable parse(const QString& text);
    // The table built into the program.
    static const KanaTable& builtIn();

    // The spellings of `kana` (hiragana), or nullptr when the table lacks it.
    const QStringList* spellings(const QString& kana) const;
    // Every row: kana → spellings.
    const QHash<QString, QStringList>& rows() const { return rows_; }

private:
    QHash<QString, QStringList> rows_;
};

// Katakana turned into the hiragana of the same sound; everything else
// (ー, spaces, hiragana) unchanged.
QString toHiragana(const QString& text);

// One piece of a reading as it is typed: a kana, a kana with its small
// companion, っ together with the kana it doubles, or a space.
struct Syllable {
    QString kana;          // as written in the reading
    QString spelling;      // the game's own romaji
    QStringList accepted;  // every spelling that types it, `spelling` first
};

// Cuts a reading into syllables and works out, from the neighbours, how
// each is spelled: ん is "nn" before a vowel, a y-kana or an n-kana and "n"
// elsewhere (a single n is accepted only there); っ doubles the first
// letter of the next kana (or is xtu on its own); ー repeats the vowel
// before it ("-" accepted). Spaces stay spaces. Throws AppError naming the
// first character that is not in the table.
QList<Syllable> syllables(const QString& reading, const KanaTable& table = KanaTable::builtIn());

// The game's own romaji of a reading: the spellings of its syllables.
QString defaultRomaji(const QString& reading, const KanaTable& table = KanaTable::builtIn());

}  // namespace quenor::kana
