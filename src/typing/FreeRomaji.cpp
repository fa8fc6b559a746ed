/*
 * Builds romaji from the syllables of a reading and lets the typist switch a syllable to another
 * accepted spelling while typing. Each slot records its syllable, how it is spelled now and where
 * it starts, and text_ is always the slots' current spellings joined in order. respell finds the
 * slot at the typing position by its start, then either re-spells the syllable being typed or
 * lengthens the one just finished. spell writes the new spelling into text_ and moves every later
 * slot's start by the length difference.
 */
#include "typing/FreeRomaji.h"

#include "core/AppError.h"

#include <algorithm>

namespace quenor {

FreeRomaji::FreeRomaji(const QList<kana::Syllable>& syllables) {
    for (const kana::Syllable& s : syllables) {
        // Each start is the text length before the append, so starts run contiguously from 0.
        slots_.append(Slot{s, s.spelling, text_.size()});
        text_ += s.spelling;
    }
}

std::optional<FreeRomaji> FreeRomaji::forText(const QString& text, const QList<JapanesePiece>& pieces) {
    if (pieces.isEmpty()) return std::nullopt;
    QString reading;
    for (const JapanesePiece& piece : pieces) {
        if (!reading.isEmpty()) reading += u' ';
        reading += piece.reading;
    }
    // An AppError from splitting the reading into syllables yields nothing, as does a spelling
    // that differs from text.
    try {
        FreeRomaji free(kana::syllables(reading));
        if (free.text_ != text) return std::nullopt;
        return free;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

FreeRomaji FreeRomaji::forReading(const QString& reading) {
    return FreeRomaji(kana::syllables(reading));
}

qsizetype FreeRomaji::slotAt(qsizetype pos) const {
    // The last slot that starts at or before pos.
    const auto it =
        std::upper_bound(slots_.cbegin(), slots_.cend(), pos, [](qsizetype p, const Slot& s) { return p < s.start; });
    // upper_bound gives the first slot starting after pos; one back is the slot holding it, e.g.
    // starts 0,2,4 and pos 3 give slot 1; -1 only when there are no slots.
    return qsizetype(it - slots_.cbegin()) - 1;
}

const QString* FreeRomaji::continuation(const Slot& slot, const QString& typed) {
    // The first accepted spelling, in list order, that starts with what was typed wins.
    for (const QString& spelling : slot.syllable.accepted)
        if (spelling.startsWith(typed)) return &spelling;
    return nullptr;
}

FreeRomaji::Change FreeRomaji::spell(qsizetype slot, const QString& spelling) {
    Slot& s = slots_[slot];
    const Change change{s.start, s.current.size(), spelling};
    // A longer spelling pushes later slots right: "tu" to "tsu" gives shift 1.
    const qsizetype shift = spelling.size() - s.current.size();
    text_.replace(s.start, s.current.size(), spelling);
    s.current = spelling;
    for (qsizetype i = slot + 1; i < slots_.size(); ++i) slots_[i].start += shift;
    return change;
}

std::optional<FreeRomaji::Change> FreeRomaji::respell(qsizetype pos, QChar key) {
    if (pos < 0 || pos > text_.size()) return std::nullopt;
    if (pos < text_.size() && text_.at(pos) == key) return std::nullopt;
    const qsizetype here = slotAt(pos);
    if (here < 0) return std::nullopt;
    const Slot& current = slots_.at(here);
    // pos falls inside the current slot's spelling.
    if (pos < current.start + current.current.size()) {
        // Another spelling of the syllable being typed.
        const QString typed = current.current.left(pos - current.start) + key;
        if (const QString* spelling = continuation(current, typed)) return spell(here, *spelling);
        // Mid-syllable with no continuation stays a miss; only at a syllable's start can the
        // previous one be lengthened.
        if (pos != current.start) return std::nullopt;
    }
    // At the start of a syllable (or past the end): the syllable just
    // finished may go on (n → nn).
    const qsizetype previous = pos < text_.size() ? here - 1 : here;
    if (previous < 0) return std::nullopt;
    const Slot& done = slots_.at(previous);
    // The finished syllable must end exactly at pos.
    if (done.start + done.current.size() != pos) return std::nullopt;
    if (const QString* spelling = continuation(done, done.current + key)) return spell(previous, *spelling);
    return std::nullopt;
}

}  // namespace quenor
