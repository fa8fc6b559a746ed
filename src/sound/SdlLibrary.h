#pragma once

// SDL2 and SDL2_mixer, opened with dlopen rather than linked: SDL brings the
// sound servers' clients, libraries that would otherwise be mapped and
// relocated before the first window. The program starts opening them on a
// thread of their own as it starts (SdlLibrary::Preload); the first use
// waits for that. The mixer is the game's own build (third_party/), found
// beside the executable through its run path; it opens FluidSynth only for
// the first piece of music.
//
// sdl() returns the table of the functions the audio back end uses; call
// SdlLibrary::load() first and use the table only when it returned true.

#include <QString>

#include <SDL.h>
#include <SDL_mixer.h>

#include <thread>

namespace quenor {

struct SdlFunctions {
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
};

namespace SdlLibrary {

// Opens the mixer (and SDL with it) once per process (thread-safe) and
// resolves every function of the table. False when a library or a function
// is missing; loadError() then says which.
bool load();
QString loadError();

// Starts load() on a thread of its own; the destructor waits for it.
class Preload {
public:
    Preload();
    ~Preload();
    Preload(const Preload&) = delete;
    Preload& operator=(const Preload&) = delete;

private:
    std::thread thread_;
};

}  // namespace SdlLibrary

// The resolved functions; only valid after SdlLibrary::load() returned true.
const SdlFunctions& sdl();

}  // namespace quenor
