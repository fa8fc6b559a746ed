/*
 * Accumulates per-key counts in a map keyed by the UTF-16 unit. countKey tallies judged keys
 * during a run, and add merges stored rows, so one type serves a single run and the sum of many.
 * Rates return nothing when their denominator is zero, and the ranking and formatting helpers read
 * the map in character order.
 */
#include "core/KeyTally.h"

#include <QStringList>

#include <algorithm>

namespace quenor {

KeyCount& KeyCount::operator+=(const KeyCount& other) {
    expected += other.expected;
    misses += other.misses;
    intervalSum += other.intervalSum;
    intervalCount += other.intervalCount;
    return *this;
}

std::optional<double> KeyCount::missRate() const {
    // Returns nothing when the key was never expected, avoiding a division by zero; for example, 2
    // misses over 8 expected gives 0.25.
    if (expected <= 0) return std::nullopt;
    return double(misses) / double(expected);
}

std::optional<double> KeyCount::meanInterval() const {
    if (intervalCount <= 0) return std::nullopt;
    return double(intervalSum) / double(intervalCount);
}

void KeyTally::countKey(QChar expected, qint16 code, QChar typed, std::optional<qint32> interval) {
    // Codes 0 and 2 are the first key judged against a character; codes 1
    // and 3 follow a wrong key on the same character, which was already
    // counted as expected (and as missed) by that key.
    constexpr qint16 firstRight = 0;
    constexpr qint16 firstMiss = 2;
    if (!expected.isNull() && (code == firstRight || code == firstMiss)) {
        // operator[] creates a zero KeyCount the first time a character appears.
        KeyCount& c = keys_[expected.unicode()];
        ++c.expected;
        if (code == firstMiss) ++c.misses;
    }
    // The interval goes to the key actually typed, even a wrong one. It is skipped when there is
    // no interval (the run's first key) or no typed character.
    if (interval && !typed.isNull()) {
        KeyCount& c = keys_[typed.unicode()];
        c.intervalSum += *interval;
        ++c.intervalCount;
    }
}

void KeyTally::add(QChar key, const KeyCount& count) {
    keys_[key.unicode()] += count;
}

KeyCount KeyTally::of(QChar key) const {
    const auto it = keys_.find(key.unicode());
    return it == keys_.end() ? KeyCount{} : it->second;
}

QVector<QChar> mostMissedKeys(const KeyTally& tally, int count) {
    QVector<std::pair<char16_t, qint64>> missed;
    for (const auto& [key, c] : tally.keys())
        if (c.misses > 0) missed.append({key, c.misses});
    // Because the map yields ascending characters and the sort is stable, ties stay in character
    // order: a(2), b(3), x(2) rank as b, a, x.
    std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QVector<QChar> out;
    for (int i = 0; i < missed.size() && i < count; ++i) out.append(QChar(missed[i].first));
    return out;
}

QString keyCaption(QChar key) {
    return key == u' ' ? QStringLiteral("SPACE") : QString(key);
}

QString mostMissedText(const KeyTally& run) {
    // An empty tally gives an empty string, while keys without any miss give "なし".
    if (run.isEmpty()) return {};
    QStringList parts;
    for (QChar key : mostMissedKeys(run, 3))
        parts << QStringLiteral("%1(%2)").arg(keyCaption(key)).arg(run.of(key).misses);
    return parts.isEmpty() ? QStringLiteral("なし") : parts.join(QStringLiteral("  "));
}

}  // namespace quenor
