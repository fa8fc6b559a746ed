#pragma once

#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QStringList>

#include <random>

namespace quenor::test {

// A temporary program folder with its own tables and the recording fakes.
struct Program {
    explicit Program(const QStringList& statements) : folder(statements), fake(folder.path()) {}
    TempProgramFolder folder;
    FakePlatform fake;
};

// The random value that makes Rnd(lower..upper) give `value`.
inline float drawFor(int value, int lower, int upper) {
    return float((double(value - lower) + 0.5) / double(upper - lower + 1));
}

// `count` fixed pseudo-random values in [0, 1) for the scripted generator.
inline void feedUniform(ScriptedRandom& random, std::mt19937& gen, int count) {
    for (int i = 0; i < count; ++i) random.values.push_back(float(gen() >> 8) / 16777216.0f);
}

// Rows named prefix + their rank by Difficulty (000 the easiest), inserted
// hardest first so that only ORDER BY Difficulty puts them in order.
inline QStringList rankedRows(const QString& table, int count, const QString& prefix, int bunrui = 0) {
    QStringList out;
    static int nextId = 1;
    for (int i = count - 1; i >= 0; --i) {
        const QString name = prefix + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
        if (bunrui == 0)
            out << QStringLiteral("INSERT INTO %1 (ID, 問題, Difficulty) VALUES (%2, '%3', %4)")
                       .arg(table)
                       .arg(nextId++)
                       .arg(name)
                       .arg(i * 3);
        else
            out << QStringLiteral("INSERT INTO %1 (ID, 問題, Bunrui, Difficulty) VALUES (%2, '%3', %4, %5)")
                       .arg(table)
                       .arg(nextId++)
                       .arg(name)
                       .arg(bunrui)
                       .arg(i * 3);
    }
    return out;
}

inline QString ranked(const QString& prefix, int rank) {
    return prefix + QStringLiteral("%1").arg(rank, 3, 10, QChar(u'0'));
}

}  // namespace quenor::test
