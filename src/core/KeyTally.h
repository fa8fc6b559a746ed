#pragma once

#include <QChar>
#include <QString>
#include <QVector>

#include <map>
#include <optional>

namespace quenor {

// What the runs tell about one key character.
struct KeyCount {
    qint64 expected = 0;       // times it was the character to type
    qint64 misses = 0;         // characters of it missed (once per character)
    qint64 intervalSum = 0;    // milliseconds before each time it was typed
    qint64 intervalCount = 0;  // how many of those intervals there were

    KeyCount& operator+=(const KeyCount& other);
    // Misses per expected character; none when it was never expected.
    std::optional<double> missRate() const;
    // Mean milliseconds before the key; none when it has no interval.
    std::optional<double> meanInterval() const;
};

// The per-key counts of one run (or the sum of many), keyed by character.
//
// A character is expected once per place in the text it stands at, however
// many keys it takes; a miss belongs to the character that was expected (the
// first wrong key on it, like the run's character misses; further wrong keys
// add nothing). An interval belongs to the key that was typed after it, as
// for the run's fastest and slowest key; the first key of a run has none.
class KeyTally {
public:
    // One judged key: `expected` the character it was judged against, `code`
    // its history code (0 right, 1 right after misses, 2 first miss, 3 further
    // miss), `typed` the key itself.
    void countKey(QChar expected, qint16 code, QChar typed, std::optional<qint32> interval);
    // Adds stored counts of `key`.
    void add(QChar key, const KeyCount& count);

    const std::map<char16_t, KeyCount>& keys() const { return keys_; }
    // The counts of `key` (all zero when it never came up).
    KeyCount of(QChar key) const;
    bool isEmpty() const { return keys_.empty(); }
    void clear() { keys_.clear(); }

private:
    std::map<char16_t, KeyCount> keys_;
};

// Up to `count` characters with misses, the most missed first; equal counts
// keep the character order.
QVector<QChar> mostMissedKeys(const KeyTally& tally, int count);

// How a key character is shown to the player: "SPACE" for the space.
QString keyCaption(QChar key);

// The three most missed keys of a run with their misses, "b(3)  x(2)  ;(1)";
// "なし" when the run missed no key; empty for a run without per-key rows.
QString mostMissedText(const KeyTally& run);

}  // namespace quenor
