#pragma once

#include "problems/Kana.h"
#include "problems/ProblemJapanese.h"

#include <QList>
#include <QString>

#include <optional>

namespace quenor {

// Free romaji: the problem text of a word or sentence run as the kana it
// spells, so that any common spelling of the kana still to be typed is right
// (si for し, tu for つ, nn for ん ...). The text starts in the game's own
// spelling; when a key continues another spelling of the syllable being
// typed, that syllable is spelled so in the text, and the key is then judged
// against the text as always. What was typed never changes, and the rest of
// the text keeps the game's spelling.
class FreeRomaji {
public:
    // The text built from `pieces` (their readings joined by single spaces).
    // Nothing when the readings do not spell `text` in the game's spelling
    // (a material without the Japanese): the run then judges as it always did.
    static std::optional<FreeRomaji> forText(const QString& text, const QList<JapanesePiece>& pieces);
    // One reading on its own (the table tests).
    static FreeRomaji forReading(const QString& reading);

    // The text as spelled now.
    const QString& text() const { return text_; }

    // A change made to the text: `removed` characters from `start` replaced
    // by `inserted`.
    struct Change {
        qsizetype start = 0;
        qsizetype removed = 0;
        QString inserted;
    };

    // `key` typed where the text's 0-based position `pos` is expected. When
    // the key is the expected character, or continues no spelling, nothing
    // changes (the key is then right or a miss as it stands). When it
    // continues another spelling of the syllable being typed, or lengthens
    // the syllable just finished (n → nn, n → n'), the text is re-spelled so
    // that the key is the expected character; the change is returned.
    std::optional<Change> respell(qsizetype pos, QChar key);

private:
    struct Slot {
        kana::Syllable syllable;
        QString current;  // how it is spelled in the text now
        qsizetype start = 0;
    };
    explicit FreeRomaji(const QList<kana::Syllable>& syllables);
    qsizetype slotAt(qsizetype pos) const;
    Change spell(qsizetype slot, const QString& spelling);
    static const QString* continuation(const Slot& slot, const QString& typed);

    QList<Slot> slots_;
    QString text_;
};

}  // namespace quenor
