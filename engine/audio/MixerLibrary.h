// SDL_mixer, loaded when the first sound device opens rather than with the program: its codec
// libraries are much of what a start loads before anything runs, and a silent game (muted,
// headless, tests) never needs them.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng::detail {

struct MixerLibrary {
  decltype(&Mix_Init) init;
  decltype(&Mix_Quit) quit;
  decltype(&Mix_OpenAudio) openAudio;
  decltype(&Mix_CloseAudio) closeAudio;
  decltype(&Mix_AllocateChannels) allocateChannels;
  decltype(&Mix_LoadMUS) loadMusic;
  decltype(&Mix_FreeMusic) freeMusic;
  decltype(&Mix_PlayMusic) playMusic;
  decltype(&Mix_HaltMusic) haltMusic;
  decltype(&Mix_PauseMusic) pauseMusic;
  decltype(&Mix_ResumeMusic) resumeMusic;
  decltype(&Mix_VolumeMusic) volumeMusic;
  decltype(&Mix_PlayingMusic) playingMusic;
  decltype(&Mix_PausedMusic) pausedMusic;
  decltype(&Mix_LoadWAV) loadWav;
  decltype(&Mix_FreeChunk) freeChunk;
  // Spelt out: some versions of the library make this one a macro.
  int (*playChannel)(int channel, Mix_Chunk* chunk, int loops);
  decltype(&Mix_HaltChannel) haltChannel;
  decltype(&Mix_Playing) playing;
  decltype(&Mix_Pause) pause;
  decltype(&Mix_Resume) resume;
  decltype(&Mix_Volume) volume;
  decltype(&Mix_SetPanning) setPanning;
};

// Loaded once for the process and kept; null when the library or one of its functions is not
// there, with the reason in `error`.
const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace eng::detail
