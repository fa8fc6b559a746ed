/*
 * Picks what the band shows for a text position and keeps the items' romaji in step with
 * re-spellings. The item holding pos is the last whose start is at or before it, which needs items
 * in ascending start order. For a word the band is that item's written form and reading. For a
 * sentence, every item with the same sentence number is joined without its spaces, and the word
 * holding pos is marked in both lines.
 */
#include "typing/JapaneseBand.h"

#include <algorithm>

namespace quenor {

namespace {

// The item whose romaji (with the space after it) holds `pos`.
qsizetype pieceAt(const QList<JapanesePiece>& pieces, qsizetype pos) {
    qsizetype found = -1;
    // The scan stops at the first item starting past pos; -1 when pos comes before every item or
    // there are none.
    for (qsizetype i = 0; i < pieces.size() && pieces.at(i).start <= pos; ++i) found = i;
    return found;
}

// The index of the word of `piece` that holds `pos`.
qsizetype wordAt(const JapanesePiece& piece, qsizetype pos) {
    // A space between words still belongs to the word before it.
    return piece.romaji.left(std::min(pos - piece.start, piece.romaji.size())).count(u' ');
}

}  // namespace

BandContent japaneseBand(const QList<JapanesePiece>& pieces, qsizetype pos, bool sentence) {
    BandContent band;
    const qsizetype here = pieceAt(pieces, pos);
    if (here < 0) return band;
    band.sentence = sentence;
    if (!sentence) {
        band.written = pieces.at(here).written;
        band.reading = pieces.at(here).reading;
        return band;
    }
    const int number = pieces.at(here).sentence;
    // Counts the spaces in the romaji before pos: romaji "ore no" at start 10 with pos 14 gives
    // "ore ", one space, so word 1.
    const qsizetype markedWord = wordAt(pieces.at(here), pos);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const JapanesePiece& piece = pieces.at(i);
        if (piece.sentence != number) continue;
        const QStringList written = piece.written.split(u' ');
        const QStringList reading = piece.reading.split(u' ');
        for (qsizetype w = 0; w < written.size(); ++w) {
            if (i == here && w == markedWord) {
                // Offsets are taken in the joined text, which has no spaces.
                band.markStart = band.written.size();
                band.markLength = written.at(w).size();
                band.readingMarkStart = band.reading.size();
                // A reading with fewer words than the written form leaves the mark empty.
                band.readingMarkLength = w < reading.size() ? reading.at(w).size() : 0;
            }
            band.written += written.at(w);
            if (w < reading.size()) band.reading += reading.at(w);
        }
    }
    return band;
}

void shiftPieces(QList<JapanesePiece>& pieces, qsizetype start, qsizetype removed, const QString& inserted) {
    const qsizetype shift = inserted.size() - removed;
    for (JapanesePiece& piece : pieces) {
        // Strict > keeps an item starting exactly at the change in the else branch, so its own
        // romaji is rewritten rather than moved.
        if (piece.start > start) {
            piece.start += shift;
        } else if (start < piece.start + piece.romaji.size()) {
            piece.romaji.replace(start - piece.start, removed, inserted);
        }
    }
}

}  // namespace quenor
