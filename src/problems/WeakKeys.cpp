/*
 * Builds the weak-key practice text. weakKeyWeights scores each keyboard key in the recent tally
 * by miss rate and by slowness against the player's mean interval, then keeps the heaviest.
 * weakKeyText fills space-separated groups with home-row characters mixed with keys drawn in
 * proportion to those weights. mbWeakKeys reads the current user's recent totals and reports a
 * read error in a box. It falls back to mbRandom when no key carries weight.
 */
#include "problems/WeakKeys.h"

#include "core/AppError.h"
#include "core/GlobalState.h"
#include "core/KeyRecords.h"
#include "core/MessageBox.h"
#include "core/Platform.h"
#include "core/Utilities.h"
#include "keyboard/KeyTable.h"
#include "problems/ProblemSources.h"

#include <algorithm>

namespace quenor {

namespace {

constexpr double kMissWeight = 10.0;
constexpr double kSlowWeight = 2.0;
constexpr int kMostKeys = 8;
constexpr int kGroups = 30;
constexpr int kLongestGroup = 8;

bool onKeyboard(QChar c) {
    // The space is excluded even if a layout contains it.
    return c != u' ' && (kUnshiftedLayout.contains(c) || kShiftedLayout.contains(c));
}

// The player's mean interval over all keys (0 when nothing was timed).
double meanOfAll(const KeyTally& tally) {
    qint64 sum = 0;
    qint64 count = 0;
    // Every key in the tally counts toward the mean, including the space and off-keyboard
    // characters that weakKeyWeights later skips.
    for (const auto& [key, c] : tally.keys()) {
        sum += c.intervalSum;
        count += c.intervalCount;
    }
    return count > 0 ? double(sum) / double(count) : 0.0;
}

// One weak key by weight, from a uniform draw in [0, 1).
QChar drawByWeight(const QVector<WeakKey>& keys, double total) {
    // r lands in [0, total), and each key takes a slice as wide as its weight. With weights 3 and
    // 1, r = 3.2 passes the first (3.2 - 3 = 0.2) and falls in the second.
    double r = double(platform().random->next()) * total;
    for (const WeakKey& k : keys) {
        if (r < k.weight) return k.key;
        r -= k.weight;
    }
    return keys.last().key;  // rounding at the very top
}

}  // namespace

QVector<WeakKey> weakKeyWeights(const KeyTally& recent) {
    const double mean = meanOfAll(recent);
    QVector<WeakKey> weights;
    for (const auto& [key, c] : recent.keys()) {
        const QChar ch(key);
        if (!onKeyboard(ch)) continue;
        // A miss rate of 0.05 adds 0.5, and a key typed at 1.2 times the mean adds 2 × 0.2 = 0.4,
        // for 0.9 in all. A faster key adds nothing.
        double weight = kMissWeight * c.missRate().value_or(0.0);
        if (const auto own = c.meanInterval(); own && mean > 0)
            weight += kSlowWeight * std::max(0.0, *own / mean - 1.0);
        if (weight > 0) weights.append({ch, weight});
    }
    // Stable, so keys of equal weight keep the tally's order when the list is cut to eight.
    std::stable_sort(weights.begin(), weights.end(),
                     [](const WeakKey& a, const WeakKey& b) { return a.weight > b.weight; });
    if (weights.size() > kMostKeys) weights.resize(kMostKeys);
    return weights;
}

QString weakKeyText(const QVector<WeakKey>& keys) {
    double total = 0;
    for (const WeakKey& k : keys) total += k.weight;
    QString text;
    for (int g = 1; g <= kGroups; ++g) {
        // Groups are separated by single spaces, with none before the first or after the last.
        if (g > 1) text += u' ';
        const qint32 length = glRandom(kLongestGroup, 1);
        for (qint32 i = 0; i < length; ++i) {
            // An empty list forces home-row characters, so drawByWeight never walks an empty list.
            const bool home = keys.isEmpty() || glRandom(2, 0) == 0;
            // The index runs up to the row's size minus 1, so each of the eight home-row
            // characters can come up.
            text += home ? kHomeRow.at(glRandom(qint16(kHomeRow.size() - 1), 0)) : drawByWeight(keys, total);
        }
    }
    return text;
}

bool mbWeakKeys(QString& rsMondai) {
    QVector<WeakKey> keys;
    bool anyRecord = false;
    try {
        const KeyTally recent = readKeyTotals(giUserID, kWeakKeyRuns);
        anyRecord = !recent.isEmpty();
        keys = weakKeyWeights(recent);
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbWeakKeys"), e.description()));
        return false;
    }
    if (keys.isEmpty()) {
        giMsgBox(anyRecord ? QStringLiteral("苦手なキーは見つかりませんでした。"
                                            "\r\n"
                                            "レベルの文字で練習します。")
                           : QStringLiteral("まだキーの記録がありません。"
                                            "\r\n"
                                            "レベルの文字で練習します。"),
                 1, QStringLiteral("苦手キー"));
        return mbRandom(rsMondai);
    }
    rsMondai = weakKeyText(keys);
    return true;
}

}  // namespace quenor
