/*
 * Fills a table of SDL_mixer functions once per process, by linking in the browser build and by
 * dlopen elsewhere. Callers reach it through mixerLibrary, which hands out the table only if the
 * whole load succeeded, so no caller has to test single entries for null.
 */
#include "engine/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <mutex>

namespace eng::detail {

namespace {

#ifdef __EMSCRIPTEN__
// The browser build links the library in: nothing to load.
bool load(MixerLibrary& mix, std::string&) {
  // The entries are matched by position, so their order must be that of the fields in
  // MixerLibrary. Neighbours of the same type, such as the pause and resume functions, could be
  // swapped without a compile error.
  mix = MixerLibrary{&Mix_Init,        &Mix_Quit,         &Mix_OpenAudio,   &Mix_CloseAudio,
                     &Mix_AllocateChannels, &Mix_LoadMUS, &Mix_FreeMusic,   &Mix_PlayMusic,
                     &Mix_HaltMusic,   &Mix_PauseMusic,   &Mix_ResumeMusic, &Mix_VolumeMusic,
                     &Mix_PlayingMusic, &Mix_PausedMusic, &Mix_LoadWAV,     &Mix_FreeChunk,
                     [](int channel, Mix_Chunk* chunk, int loops) {
                       return Mix_PlayChannel(channel, chunk, loops);
                     },
                     &Mix_HaltChannel,  &Mix_Playing,     &Mix_Pause,
                     &Mix_Resume,      &Mix_Volume,       &Mix_SetPanning};
  return true;
}
#else
constexpr const char* LibraryName = "libSDL2_mixer-2.0.so.0";

// Takes the pointer type from the field it fills. Only the first absent function is named: if
// Mix_Quit and Mix_Volume are both absent, `error` speaks of Mix_Quit.
template <typename Function>
bool find(void* library, const char* name, Function& into, std::string& error) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  if (!into && error.empty()) error = std::string(LibraryName) + " has no " + name;
  return into != nullptr;
}

bool load(MixerLibrary& mix, std::string& error) {
  // Kept to the end: the sound thread runs its code until the device closes.
  void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror clears its message when read, so it is called once and kept; it may also give null,
    // which a std::string must not be built from.
    const char* why = dlerror();
    error = why ? why : LibraryName;
    return false;
  }
  bool all = true;
  // `&=` does not short-circuit, so the lookups go on after a failure. A symbol name must match
  // its field, because the cast in find accepts any address.
  all &= find(library, "Mix_Init", mix.init, error);
  all &= find(library, "Mix_Quit", mix.quit, error);
  all &= find(library, "Mix_OpenAudio", mix.openAudio, error);
  all &= find(library, "Mix_CloseAudio", mix.closeAudio, error);
  all &= find(library, "Mix_AllocateChannels", mix.allocateChannels, error);
  all &= find(library, "Mix_LoadMUS", mix.loadMusic, error);
  all &= find(library, "Mix_FreeMusic", mix.freeMusic, error);
  all &= find(library, "Mix_PlayMusic", mix.playMusic, error);
  all &= find(library, "Mix_HaltMusic", mix.haltMusic, error);
  all &= find(library, "Mix_PauseMusic", mix.pauseMusic, error);
  all &= find(library, "Mix_ResumeMusic", mix.resumeMusic, error);
  all &= find(library, "Mix_VolumeMusic", mix.volumeMusic, error);
  all &= find(library, "Mix_PlayingMusic", mix.playingMusic, error);
  all &= find(library, "Mix_PausedMusic", mix.pausedMusic, error);
  all &= find(library, "Mix_LoadWAV", mix.loadWav, error);
  all &= find(library, "Mix_FreeChunk", mix.freeChunk, error);
  all &= find(library, "Mix_PlayChannel", mix.playChannel, error);
  all &= find(library, "Mix_HaltChannel", mix.haltChannel, error);
  all &= find(library, "Mix_Playing", mix.playing, error);
  all &= find(library, "Mix_Pause", mix.pause, error);
  all &= find(library, "Mix_Resume", mix.resume, error);
  all &= find(library, "Mix_Volume", mix.volume, error);
  all &= find(library, "Mix_SetPanning", mix.setPanning, error);
  return all;
}
#endif

}  // namespace

// The first call does the loading and concurrent callers wait for it. A failure is final: the
// reason is kept and given to later callers too, with no second try. On success `error` is left
// untouched.
const MixerLibrary* mixerLibrary(std::string& error) {
  static MixerLibrary mix{};
  static bool loaded = false;
  static std::string reason;
  static std::once_flag once;
  std::call_once(once, [] { loaded = load(mix, reason); });
  if (!loaded) {
    error = reason;
    return nullptr;
  }
  return &mix;
}

}  // namespace eng::detail
