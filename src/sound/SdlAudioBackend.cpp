#include "sound/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace quenor {

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioBackend::ensureOpen() {
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    return true;
}

int SdlAudioBackend::waveOutDeviceCount() { return ensureOpen() ? 1 : 0; }

}  // namespace quenor
