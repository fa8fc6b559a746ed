#pragma once

#include "problems/ProblemSources.h"

#include <QList>
#include <QString>

namespace quenor {

// The Japanese of one item of a problem text: where its romaji starts in the
// text, its written form and its reading. A fragment's written form and
// reading are cut into the same words as its romaji by single spaces.
struct JapanesePiece {
    qsizetype start = 0;  // 0-based index of the item's first character in the text
    QString romaji;
    QString written;
    QString reading;
    int sentence = 0;  // the sentence it belongs to (a word is its own)
};

// The Japanese of every item of a word or sentence text, in text order, read
// from T11_WORD and T12_STORY (particles are written as read: は, が, で,
// に). Empty when an item has none stored (a material without the Japanese)
// or cannot be read: the run then simply shows no Japanese.
QList<JapanesePiece> problemJapanese(const QList<ProblemPick>& picks);

// Places `japanese` (one entry per pick, same order) into the text the picks
// make: start positions and sentence numbers. Words are their own sentence;
// in a sentence text every five items make one sentence.
QList<JapanesePiece> placePieces(const QList<ProblemPick>& picks, const QList<JapanesePiece>& japanese);

}  // namespace quenor
