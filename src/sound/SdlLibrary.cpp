#include "sound/SdlLibrary.h"

#include "core/SharedLibrary.h"

#include <mutex>

namespace quenor {

namespace {

// The sonames of SDL2_mixer 2 and SDL2; the mixer's own dependencies bring
// SDL2 in, so its functions are found through the mixer's handle.
const char* const kMixerName = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    SdlFunctions functions;
    bool ok = false;
    QString error;
};

bool resolve(void* library, const char* name, auto& into, QString& error) {
    return resolveFunction(library, kMixerName, name, into, error);
}

bool resolveAll(void* library, SdlFunctions& f, QString& error) {
    return resolve(library, "SDL_SetHint", f.SetHint, error) &&
           resolve(library, "SDL_InitSubSystem", f.InitSubSystem, error) &&
           resolve(library, "SDL_QuitSubSystem", f.QuitSubSystem, error) &&
           resolve(library, "SDL_GetError", f.GetError, error) &&
           resolve(library, "Mix_OpenAudio", f.OpenAudio, error) &&
           resolve(library, "Mix_CloseAudio", f.CloseAudio, error) &&
           resolve(library, "Mix_AllocateChannels", f.AllocateChannels, error) &&
           resolve(library, "Mix_ReserveChannels", f.ReserveChannels, error) &&
           resolve(library, "Mix_LoadWAV", f.LoadWAV, error) && resolve(library, "Mix_FreeChunk", f.FreeChunk, error) &&
           resolve(library, "Mix_LoadMUS", f.LoadMUS, error) && resolve(library, "Mix_FreeMusic", f.FreeMusic, error) &&
           resolve(library, "Mix_PlayMusic", f.PlayMusic, error) &&
           resolve(library, "Mix_HaltMusic", f.HaltMusic, error) &&
           resolve(library, "Mix_PlayingMusic", f.PlayingMusic, error) &&
           resolve(library, "Mix_PlayChannel", f.PlayChannel, error) &&
           resolve(library, "Mix_HaltChannel", f.HaltChannel, error) &&
           resolve(library, "Mix_Playing", f.Playing, error);
}

Loaded& loaded() {
    static Loaded state;
    return state;
}

void open() {
    Loaded& state = loaded();
    void* library = openSharedLibrary(kMixerName, state.error);
    if (!library) return;
    state.ok = resolveAll(library, state.functions, state.error);
}

}  // namespace

bool SdlLibrary::load() {
    static std::once_flag once;
    std::call_once(once, open);
    return loaded().ok;
}

QString SdlLibrary::loadError() {
    return loaded().error;
}

SdlLibrary::Preload::Preload() : thread_([] { load(); }) {}

SdlLibrary::Preload::~Preload() {
    thread_.join();
}

const SdlFunctions& sdl() {
    return loaded().functions;
}

}  // namespace quenor
