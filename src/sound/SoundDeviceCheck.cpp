/*
 * Sets the four global sound flags at start-up. The three switches are cleared first, so they stay
 * off without a device, and they are copied from the stored settings only when a device exists.
 */
#include "sound/SoundDeviceCheck.h"

#include "core/AppError.h"
#include "core/AudioBackend.h"
#include "core/GlobalState.h"
#include "core/MessageBox.h"
#include "core/Platform.h"
#include "core/SoundSettings.h"

namespace quenor {

bool mbCheckSoundDevice() {
    gbBgmOn = false;
    gbSeOn = false;
    gbQModeOn = false;
    gbSoundDevice = platform().audio && platform().audio->waveOutDeviceCount() > 0;
    if (!gbSoundDevice) return true;  // the settings are not read at all
    try {
        const SoundSettings settings = readSoundSettings();
        // The switches are assigned only after the read returns, so a read that throws leaves all
        // three off.
        gbBgmOn = settings.bgmOn;
        gbSeOn = settings.seOn;
        gbQModeOn = settings.qModeOn;
    } catch (const AppError& e) {
        giMsgBox(errorTextC(QStringLiteral("mbCheckSoundDevice"), e.number(), e.description()));
        return false;
    }
    return true;
}

}  // namespace quenor
