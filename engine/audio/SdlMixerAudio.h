// The audio engine that really plays: SDL2_mixer, files found by bare name in the asset index.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

namespace detail {
struct MixerLibrary;
}

class SdlMixerAudio final : public AudioEngine {
 public:
  // Opens the default sound device. Without one the engine stays silent (one log line) but
  // keeps handing out ids, so the game cannot tell the difference.
  SdlMixerAudio();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  bool hasDevice() const { return _open; }

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return _musicVolume; }
  bool isBackgroundMusicPlaying() const override;

  void preloadEffect(const std::string& file) override;
  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override { return _effectsVolume; }

  // The mixer channel now sounding for an effect id, or -1 (finished, stopped or silent).
  int channelOf(unsigned id) const;

 private:
  // Full path of a sound, or empty (logged once per name).
  std::string resolve(const std::string& file);
  Mix_Chunk* chunkFor(const std::string& file);
  int freeChannel();
  void applyChannelVolume(int channel);

  bool _open = false;
  // Loaded with the first device that opens; null while silent.
  const detail::MixerLibrary* _mix = nullptr;
  Mix_Music* _music = nullptr;
  float _musicVolume = 1.0f;
  float _effectsVolume = 1.0f;
  unsigned _nextId = 1;
  // Decoded effects by bare name; null marks a file already found unplayable.
  std::map<std::string, Mix_Chunk*> _chunks;
  std::set<std::string> _reported;
  // Per mixer channel: the effect id it was last given and that effect's own gain.
  std::vector<unsigned> _channelOwner;
  std::vector<float> _channelGain;
};

}  // namespace eng
