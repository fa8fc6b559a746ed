#pragma once

#include "core/Database.h"
#include "results/GraphRules.h"
#include "results/ResultRules.h"

#include <QString>

#include <array>
#include <optional>

namespace quenor {

// One stored run as the result screen shows it and the result sheet prints
// it: the text of every value label, the run's Clear and its most missed keys.
struct ShownRun {
    QString clear;
    std::array<QString, ResultLabelCount> texts;
    QString mostMissedKeys;

    const QString& text(ResultLabel label) const { return texts[size_t(label)]; }
};

// A user's stored runs one at a time, stepped in run-number order, over the
// one connection the result screen holds while it is loaded. Every read is
// nullopt when there is no such run and throws AppError when the database
// fails or a stored value cannot be shown.
class RunStore {
public:
    // Opens the program's database. Throws AppError.
    static RunStore open();

    std::optional<ShownRun> newest(qint16 userId);
    // The first run after run number `runNumber`, and the last one before it.
    std::optional<ShownRun> after(qint16 userId, qint16 runNumber);
    std::optional<ShownRun> before(qint16 userId, qint16 runNumber);
    void close();

private:
    explicit RunStore(Connection db) : db_(std::move(db)) {}
    std::optional<ShownRun> read(const QString& statement, qint16 userId);
    Connection db_;
};

// Every run of a user sorted into the graph modes, over a connection of its
// own. Throws AppError.
GraphRuns storedGraphRuns(qint16 userId);

}  // namespace quenor
