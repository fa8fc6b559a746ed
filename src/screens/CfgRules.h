#pragma once

#include <QString>

namespace quenor {

// The statement that stores the three check box values (0 or 1).
QString msKanriUpdateSql(int bgmOn, int seOn, int qmode);

// A check box shows 1 only when it is usable and its flag is on, so a
// locked screen shows every box unchecked.
int checkValueFor(bool enabled, bool flag);

// The setting a check box value stands for.
inline bool flagFromCheck(int value) {
    return value > 0;
}

}  // namespace quenor
