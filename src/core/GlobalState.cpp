/*
 * Defines every program-wide variable at its start value, and resetGlobalState writes those same
 * values back, so a new variable needs an entry in both places.
 */
#include "core/GlobalState.h"

namespace quenor {

qint16 giUserID = 0;
qint16 giMondai = 0;
qint16 giLevel = 0;
bool gbBgmOn = false;
bool gbSeOn = false;
bool gbQModeOn = false;
bool gbSoundDevice = false;
bool gbWeakKeys = false;
bool gbRomajiFreeOn = false;

void resetGlobalState() {
    giUserID = 0;
    giMondai = 0;
    giLevel = 0;
    gbBgmOn = false;
    gbSeOn = false;
    gbQModeOn = false;
    gbSoundDevice = false;
    gbWeakKeys = false;
    gbRomajiFreeOn = false;
}

}  // namespace quenor
