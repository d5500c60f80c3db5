/*
 * Plays music and effects through SDL_mixer, or stays silent when the device or the library cannot
 * be had. The constructor decides this once in `_open`, and later calls skip the mixer when it is
 * false while volumes, ids and reports of missing files go on working. Effects are decoded on
 * first use and kept by name until the destructor. Two vectors indexed by mixer channel remember
 * which effect id last started there and its own gain, which is how an id is turned back into a
 * channel and how a new overall volume reaches running sounds.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/assets/AssetIndex.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr int SampleRate = 44100;
constexpr int ChunkBytes = 1024;
constexpr int FirstChannelCount = 16;
// Past this many overlapping effects a new one is simply dropped: that many at once is a bug.
constexpr int MaxChannelCount = 256;

// Scales 0..1 to the mixer's 0..128, so 0.5 becomes 64.
int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// pan -1 (left) .. 1 (right) as SDL_mixer's per-side levels.
Uint8 sideLevel(float towards) {
  // The near side stays full and only the far side fades: pan 0.5 gives the left 0.5 * 255,
  // rounded to 128, and the right 255. Centre gives 255 on both. The negated test sends NaN to 0.
  float level = 1.0f + towards;
  if (!(level > 0.0f)) return 0;
  return level >= 1.0f ? 255 : static_cast<Uint8>(std::lround(level * 255.0f));
}
}  // namespace

// Each failure undoes the steps before it and returns with `_open` still false, so the destructor
// has nothing left to release.
SdlMixerAudio::SdlMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no sound device (%s); sounds are silent", SDL_GetError());
    return;
  }
  std::string why;
  _mix = detail::mixerLibrary(why);
  if (!_mix) {
    log("audio: no sound library (%s); sounds are silent", why.c_str());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  _mix->init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (_mix->openAudio(SampleRate, MIX_DEFAULT_FORMAT, 2, ChunkBytes) != 0) {
    log("audio: no sound device (%s); sounds are silent", SDL_GetError());
    _mix->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  _open = true;
  // The mixer reports how many channels it really has, and the vectors must match that number.
  int count = _mix->allocateChannels(FirstChannelCount);
  _channelOwner.assign(static_cast<size_t>(count), 0);
  _channelGain.assign(static_cast<size_t>(count), 1.0f);
}

SdlMixerAudio::~SdlMixerAudio() {
  if (!_open) return;
  // Sounds are halted before their data is freed, and the data is freed before the device closes.
  _mix->haltChannel(-1);
  _mix->haltMusic();
  if (_music) _mix->freeMusic(_music);
  for (auto& [name, chunk] : _chunks) {
    if (chunk) _mix->freeChunk(chunk);
  }
  _mix->closeAudio();
  _mix->quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives an empty string for a file not found. `_reported` is shared with the decoding errors, so a
// file is logged at most once for either reason.
std::string SdlMixerAudio::resolve(const std::string& file) {
  auto path = AssetIndex::getInstance().findAnyExtension(file);
  if (path) return *path;
  if (_reported.insert(file).second) log("audio: missing sound %s", file.c_str());
  return {};
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
  // Comes first, so the old music ends even if the new file turns out to be missing or
  // undecodable.
  stopBackgroundMusic();
  std::string path = resolve(file);
  if (path.empty() || !_open) return;
  _music = _mix->loadMusic(path.c_str());
  if (!_music) {
    if (_reported.insert(file).second) {
      log("audio: cannot decode %s (%s)", path.c_str(), SDL_GetError());
    }
    return;
  }
  _mix->volumeMusic(mixVolume(_musicVolume));
  _mix->playMusic(_music, loop ? -1 : 0);
}

void SdlMixerAudio::stopBackgroundMusic() {
  if (!_music) return;
  _mix->haltMusic();
  _mix->freeMusic(_music);
  _music = nullptr;
}

void SdlMixerAudio::pauseBackgroundMusic() {
  if (_music) _mix->pauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic() {
  if (_music) _mix->resumeMusic();
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
  _musicVolume = detail::clampVolume(volume);
  if (_open) _mix->volumeMusic(mixVolume(_musicVolume));
}

bool SdlMixerAudio::isBackgroundMusicPlaying() const {
  // A paused track still counts as playing for the mixer, hence the second question. Music is only
  // loaded when open, so a set `_music` means `_mix` is usable.
  return _music && _mix->playingMusic() && !_mix->pausedMusic();
}

Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& file) {
  auto it = _chunks.find(file);
  if (it != _chunks.end()) return it->second;
  std::string path = resolve(file);
  Mix_Chunk* chunk = nullptr;
  if (!path.empty()) {
    chunk = _mix->loadWav(path.c_str());
    if (!chunk && _reported.insert(file).second) {
      log("audio: cannot decode %s (%s)", path.c_str(), SDL_GetError());
    }
  }
  // A null is stored as well, so a file that failed is not looked up or decoded again on each
  // play.
  _chunks.emplace(file, chunk);
  return chunk;
}

void SdlMixerAudio::preloadEffect(const std::string& file) {
  if (_open) {
    chunkFor(file);
  } else {
    resolve(file);
  }
}

// Gives the lowest idle channel, or doubles the channels when all are busy: with 16 in use it
// grows to 32 and returns 16, the first new one. At 256 it gives -1, as it does when the mixer
// adds none.
int SdlMixerAudio::freeChannel() {
  int count = static_cast<int>(_channelOwner.size());
  for (int c = 0; c < count; ++c) {
    if (!_mix->playing(c)) return c;
  }
  if (count >= MaxChannelCount) return -1;
  int grown = _mix->allocateChannels(count * 2);
  _channelOwner.resize(static_cast<size_t>(grown), 0);
  _channelGain.resize(static_cast<size_t>(grown), 1.0f);
  return grown > count ? count : -1;
}

void SdlMixerAudio::applyChannelVolume(int channel) {
  // Both factors are in 0..1: effects volume 0.5 and gain 0.5 make 0.25, which is 32 for the
  // mixer.
  _mix->volume(channel, mixVolume(_effectsVolume * _channelGain[static_cast<size_t>(channel)]));
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop, float, float pan,
                                   float gain) {
  // SDL_mixer cannot change pitch; the game only ever asks for 1.0.
  unsigned id = _nextId++;
  if (!_open) {
    resolve(file);
    return id;
  }
  Mix_Chunk* chunk = chunkFor(file);
  // The id was taken before anything could fail, so the caller gets a fresh one that matches no
  // channel.
  if (!chunk) return id;
  int channel = freeChannel();
  if (channel < 0) {
    log("audio: too many sounds at once; %s dropped", file.c_str());
    return id;
  }
  auto slot = static_cast<size_t>(channel);
  _channelOwner[slot] = id;
  _channelGain[slot] = detail::clampVolume(gain);
  // Volume and panning are set before the start, so the sound does not begin with those of the
  // channel's previous effect.
  applyChannelVolume(channel);
  _mix->setPanning(channel, sideLevel(-pan), sideLevel(pan));
  _mix->playChannel(channel, chunk, loop ? -1 : 0);
  return id;
}

// An owner entry outlives its sound, so the channel must also be playing for the id to count. Id 0
// marks a channel not used yet and is refused.
int SdlMixerAudio::channelOf(unsigned id) const {
  if (!_open || id == 0) return -1;
  for (size_t c = 0; c < _channelOwner.size(); ++c) {
    if (_channelOwner[c] == id && _mix->playing(static_cast<int>(c))) return static_cast<int>(c);
  }
  return -1;
}

void SdlMixerAudio::stopEffect(unsigned id) {
  int channel = channelOf(id);
  if (channel >= 0) _mix->haltChannel(channel);
}

void SdlMixerAudio::stopAllEffects() {
  if (_open) _mix->haltChannel(-1);
}

void SdlMixerAudio::pauseAllEffects() {
  if (_open) _mix->pause(-1);
}

void SdlMixerAudio::resumeAllEffects() {
  if (_open) _mix->resume(-1);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
  _effectsVolume = detail::clampVolume(volume);
  // Idle channels are included, which does no harm because playEffect sets the volume again.
  for (size_t c = 0; _open && c < _channelOwner.size(); ++c) {
    applyChannelVolume(static_cast<int>(c));
  }
}

}  // namespace eng
