/*
 * Reads single stored runs for the result screen over the one held connection, and all of a user's
 * runs for the graph over a short-lived connection.
 */
#include "results/RunStore.h"

#include "core/KeyRecords.h"
#include "core/KeyTally.h"
#include "core/Lookup.h"

namespace quenor {

RunStore RunStore::open() {
    return RunStore(Connection::open());
}

std::optional<ShownRun> RunStore::newest(qint16 userId) {
    return read(msLastResultSQL(userId), userId);
}

std::optional<ShownRun> RunStore::after(qint16 userId, qint16 runNumber) {
    return read(msNextResultSQL(userId, runNumber), userId);
}

std::optional<ShownRun> RunStore::before(qint16 userId, qint16 runNumber) {
    return read(msPrevResultSQL(userId, runNumber), userId);
}

void RunStore::close() {
    db_.close();
}

std::optional<ShownRun> RunStore::read(const QString& statement, qint16 userId) {
    const Recordset rs = db_.openRecordset(statement);
    // An empty result means the sub-select found no such run.
    if (rs.eof()) return std::nullopt;
    ShownRun run;
    fillResultLabels(
        rs, [&run](const QString& clear) { run.clear = clear; },
        [&run](ResultLabel label, const QString& text) { run.texts[size_t(label)] = text; });
    // The run number is read back from its label text to look up the run's key records.
    run.mostMissedKeys = mostMissedText(readRunKeys(userId, toInt16(run.text(ResultLabel::lblNum))));
    return run;
}

GraphRuns storedGraphRuns(qint16 userId) {
    Connection db = Connection::open();
    Recordset rs = db.openRecordset(graphDataSQL(userId));
    GraphRuns runs = readGraphRuns(rs);
    db.close();
    return runs;
}

}  // namespace quenor
