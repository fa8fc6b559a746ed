#pragma once

#include "core/Database.h"
#include "core/KeyTally.h"

#include <QString>
#include <QStringList>

namespace quenor {

// The per-key rows of T31_キー成績: one row per run and key character with
// its counts. A timed run's rows carry its T30_成績 run number; the rows of a
// weak-key practice (which has no T30_成績 row) carry -1, -2, ... 順番 numbers
// every run with rows 1, 2, ... per user in the order they were stored, so
// "the last N runs" spans both kinds.
inline const QString kKeyRecordTable = QStringLiteral("T31_キー成績");

// The INSERT statements of one run's rows.
QStringList keyRecordInsertSql(qint16 userId, qint32 runNumber, qint32 order, const KeyTally& tally);

// Writes one run's rows inside the caller's transaction (the next 順番 is
// read in it too). Throws AppError.
void storeKeyRecords(SqlSession& db, qint16 userId, qint32 runNumber, const KeyTally& tally);

// Stores a weak-key practice's rows under the next practice number, in one
// transaction. Shows "Error in:mbInsertKeyRecords" and returns false when
// they cannot be written (nothing is then stored).
bool mbInsertKeyRecords(qint16 userId, const KeyTally& tally);

// The sum of the user's rows over the last `lastRuns` runs with rows (0: all
// of them, read from the totals of T32_キー累計, which the database keeps equal
// to the sum of every row of a user and key). Throws AppError.
QString keyTotalsSql(qint16 userId, int lastRuns);
KeyTally readKeyTotals(qint16 userId, int lastRuns);
// The rows of one timed run. Throws AppError.
KeyTally readRunKeys(qint16 userId, qint16 runNumber);

}  // namespace quenor
