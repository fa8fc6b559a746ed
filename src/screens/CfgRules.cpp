/*
 * Decides whether a settings check box shows as checked.
 */
#include "screens/CfgRules.h"

namespace quenor {

int checkValueFor(bool enabled, bool flag) {
    return enabled && flag ? 1 : 0;
}

}  // namespace quenor
