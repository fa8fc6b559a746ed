#pragma once

#include "problems/ProblemJapanese.h"

#include <QList>
#include <QString>

namespace quenor {

// What the band under the text window shows of the problem: the Japanese of
// the word being typed (word genre) or of the sentence being typed with the
// word being typed marked (sentence genre). Empty when the run has no
// Japanese (the random genres, or a material without it).
struct BandContent {
    bool sentence = false;  // a sentence with a marked word, or one word
    QString written;        // without the spaces that cut a fragment into words
    QString reading;
    // The word being typed, in `written` and in `reading` (sentences only).
    qsizetype markStart = -1;
    qsizetype markLength = 0;
    qsizetype readingMarkStart = -1;
    qsizetype readingMarkLength = 0;

    bool isEmpty() const { return written.isEmpty(); }
    bool operator==(const BandContent&) const = default;
};

// The band for the text position `pos` (0-based, the character to be typed
// next). The space after an item still belongs to it, so the band moves on
// once that space is typed.
BandContent japaneseBand(const QList<JapanesePiece>& pieces, qsizetype pos, bool sentence);

// Moves the items after a re-spelling: `removed` characters at `start` of
// the text became `inserted`.
void shiftPieces(QList<JapanesePiece>& pieces, qsizetype start, qsizetype removed, const QString& inserted);

}  // namespace quenor
