#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace quenor::material {

// A character the keyboard types: one of the two layout strings of
// keyboard/KeyTable.h (kUnshiftedLayout, kShiftedLayout) or the space bar.
bool isKeyboardCharacter(QChar c);

// How hard a word or fragment is to type (the ordering key of T11_WORD and
// T12_STORY). Summed over its characters:
//   key cost   home row 1, upper and lower letter rows 2, digit row 3,
//              space 1; a shifted character costs 2 more than its key;
//   rare       +2 for each of c f j l p q v x (seldom used in romaji);
//   row change +1 when a character's row differs from the previous
//              non-space character's row;
//   repeat     +1 when a character is on the same key as the previous one.
// Characters off the keyboard cost 5 each.
qint32 difficulty(const QString& text);

// One row of T40_タイムアウト, derived from the level's target speed.
struct TimeLimitRow {
    qint16 mondai = 0;
    qint16 level = 0;
    qint32 targetKeysPerMinute = 0;
    qint32 msPerChar = 0;
};
// Milliseconds per character so that a typist at the target speed uses
// 80 % of the limit: 75000 / target, rounded down.
qint32 msPerCharacterFor(qint32 targetKeysPerMinute);

// The Japanese of a word or fragment: its written form (kanji and kana) and
// its reading in kana. In a fragment both are cut into the same words as its
// romaji by single spaces.
struct Japanese {
    QString written;
    QString reading;
};

// The problem material as the files of the material folder hold it.
struct Material {
    QStringList pools;                                // T10_RANDAM: pools[L - 1] is level L's pool
    QStringList poolAdditions;                        // the characters each level adds
    QStringList words;                                // T11_WORD, in file order
    QList<Japanese> wordJapanese;                     // words[i]'s Japanese
    std::array<QStringList, 3> fragments;             // T12_STORY, Bunrui 1 to 3
    std::array<QList<Japanese>, 3> fragmentJapanese;  // fragments[b][i]'s Japanese
    QList<TimeLimitRow> limits;                       // T40_タイムアウト, 30 rows
};

// Reads T10_RANDAM.txt, T11_WORD.txt, T12_STORY.txt and T40_TIMEOUT.txt of
// `folder` and checks them (keyboard characters only, no duplicates, every
// level and genre present, every romaji the game's own spelling of its
// reading). Throws AppError naming the file and line.
Material loadMaterial(const QString& folder);

// The INSERT statements that put the material into the database; every text
// value is quoted with gsSqlEscape.
QStringList materialStatements(const Material& material);

}  // namespace quenor::material
