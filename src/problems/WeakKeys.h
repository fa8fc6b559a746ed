#pragma once

#include "core/KeyTally.h"

#include <QString>
#include <QVector>

namespace quenor {

// The weak-key practice: a variant of the untimed lesson genre whose letter
// groups are drawn mostly from the keys the player misses or hesitates on.

// A key with its weight in the draw.
struct WeakKey {
    QChar key;
    double weight = 0;
};

// The runs the practice looks back on.
inline constexpr int kWeakKeyRuns = 50;
// Characters of the home row, mixed into every practice text.
inline const QString kHomeRow = QStringLiteral("asdfjkl;");

// The weakest keys of `recent`, heaviest first (at most eight). A key's
// weight is 10 x its miss rate plus 2 x how much slower than the player's
// mean key it is typed (0 when it is faster): a key missed one time in ten
// weighs as much as one typed half again as slowly as the rest. Keys without
// weight, the space and characters of no key of the keyboard are left out.
QVector<WeakKey> weakKeyWeights(const KeyTally& recent);

// The practice text: 30 groups of 1 to 8 characters; each character is a
// home-row character one time in three, otherwise a weak key drawn by weight.
// Draws through the random port.
QString weakKeyText(const QVector<WeakKey>& keys);

// The practice text of the current user from their last runs. Without
// records, or without a weak key, a box says so and the level's lesson text
// (mbRandom) is used instead. False after an error box.
bool mbWeakKeys(QString& rsMondai);

}  // namespace quenor
