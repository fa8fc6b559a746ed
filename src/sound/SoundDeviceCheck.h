#pragma once

namespace quenor {

// Decides whether sound is available and reads the three sound settings.
// True when start-up may go on (also without a device); False after a
// database failure, which it has already reported.
bool mbCheckSoundDevice();

}  // namespace quenor
