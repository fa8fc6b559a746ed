#pragma once

#include "core/SoundSettings.h"  // the statement that stores the three check boxes

namespace quenor {

// A check box shows 1 only when it is usable and its flag is on, so a
// locked screen shows every box unchecked.
int checkValueFor(bool enabled, bool flag);

// The setting a check box value stands for.
inline bool flagFromCheck(int value) {
    return value > 0;
}

}  // namespace quenor
