#pragma once

#include "sound/AudioBackend.h"

namespace quenor {

// The audio back end on SDL2_mixer; the mixer opens on first use.
class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override;
    int waveOutDeviceCount() override;

private:
    bool ensureOpen();
    bool tried_ = false;
    bool open_ = false;
};

}  // namespace quenor
