/*
 * Opens the mixer once per process through one function-local SharedLibrary and fills the
 * SdlFunctions table from it. load, loadError and sdl all go through that same object. Preload
 * calls runAsStartHelper and then load on a thread of its own, and its destructor joins that
 * thread.
 */
#include "sound/SdlLibrary.h"

#include "core/SharedLibrary.h"
#include "core/StartHelper.h"

namespace quenor {

namespace {

// The soname of SDL2_mixer 2: the executable's run path finds the game's own
// build first. The mixer's own dependencies bring SDL2 in, so SDL's functions
// are found through the mixer's handle too.
const char* const kMixerName = "libSDL2_mixer-2.0.so.0";

bool resolveAll(void* library, const char* soname, SdlFunctions& f, QString& error) {
    // The calls are chained with &&, so resolution stops at the first of the eighteen names that
    // does not resolve. Every name, including the SDL_ ones, is looked up through the mixer's
    // single handle.
    return resolveFunction(library, soname, "SDL_SetHint", f.SetHint, error) &&
           resolveFunction(library, soname, "SDL_InitSubSystem", f.InitSubSystem, error) &&
           resolveFunction(library, soname, "SDL_QuitSubSystem", f.QuitSubSystem, error) &&
           resolveFunction(library, soname, "SDL_GetError", f.GetError, error) &&
           resolveFunction(library, soname, "Mix_OpenAudio", f.OpenAudio, error) &&
           resolveFunction(library, soname, "Mix_CloseAudio", f.CloseAudio, error) &&
           resolveFunction(library, soname, "Mix_AllocateChannels", f.AllocateChannels, error) &&
           resolveFunction(library, soname, "Mix_ReserveChannels", f.ReserveChannels, error) &&
           resolveFunction(library, soname, "Mix_LoadWAV", f.LoadWAV, error) &&
           resolveFunction(library, soname, "Mix_FreeChunk", f.FreeChunk, error) &&
           resolveFunction(library, soname, "Mix_LoadMUS", f.LoadMUS, error) &&
           resolveFunction(library, soname, "Mix_FreeMusic", f.FreeMusic, error) &&
           resolveFunction(library, soname, "Mix_PlayMusic", f.PlayMusic, error) &&
           resolveFunction(library, soname, "Mix_HaltMusic", f.HaltMusic, error) &&
           resolveFunction(library, soname, "Mix_PlayingMusic", f.PlayingMusic, error) &&
           resolveFunction(library, soname, "Mix_PlayChannel", f.PlayChannel, error) &&
           resolveFunction(library, soname, "Mix_HaltChannel", f.HaltChannel, error) &&
           resolveFunction(library, soname, "Mix_Playing", f.Playing, error);
}

SharedLibrary<SdlFunctions>& library() {
    // A function-local static is initialised exactly once, even when the preload thread and the
    // main thread call this at the same time, so both share this one instance.
    static SharedLibrary<SdlFunctions> opened(kMixerName, resolveAll);
    return opened;
}

}  // namespace

bool SdlLibrary::load() {
    return library().load();
}

QString SdlLibrary::loadError() {
    return library().error();
}

SdlLibrary::Preload::Preload()
    : thread_([] {
          // The result of load is not kept here; later callers call load() or loadError()
          // themselves.
          runAsStartHelper();
          load();
      }) {}

SdlLibrary::Preload::~Preload() {
    // The thread is joined rather than detached, so destroying Preload blocks until loading has
    // finished and the thread never outlives it.
    thread_.join();
}

// The table is returned even after a failed load, and unresolved fields stay null, so callers must
// check SdlLibrary::load() first.
const SdlFunctions& sdl() {
    return library().functions();
}

}  // namespace quenor
