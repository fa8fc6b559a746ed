#pragma once

#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QString>
#include <QStringList>

namespace quenor::test {

// One stored run as a test writes it into T30_成績.
struct StoredRun {
    int kaisu = 1;
    int userId = 1;
    QString date = QStringLiteral("2026-12-12");
    int sumChar = 120, typedChar = 120, sumWord = 24, typedWord = 24;
    int missChar = 3, missWord = 2;
    double correctChar = 97.5, correctWord = 91.7, cps = 3.4, wpm = 41.2;
    QString fastKey = QStringLiteral("a"), slowKey = QStringLiteral("SPACE");
    int yobun = 5;
    QString mode = QStringLiteral("単語");
    int totalTime = 35;
    int level = 3;
    QString clear = QStringLiteral("clear");
    int score = 1234;
};

// The INSERT of one run; texts quoted safely.
QString insertRunSql(const StoredRun& run);
// The INSERT of a user with a fixed User-ID.
QString insertUserSql(int userId, const QString& name);
// User 1 (たろう) with the runs 1 to `runs`, each a default StoredRun.
QStringList userWithRunsSql(int runs);

}  // namespace quenor::test
