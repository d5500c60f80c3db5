// The audio engine of the browser: Web Audio, files found by bare name in the asset index and
// decoded by the browser itself. Browsers start sound only after a gesture: until the page's
// first touch unlocks it, one-shot effects are dropped and music waits to start.
#pragma once

#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace web {

class WebAudio final : public eng::AudioEngine {
 public:
  // Without Web Audio (or when the browser refuses a context) every call is silent, ids are
  // still handed out, and the game cannot tell the difference.
  WebAudio();
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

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

 private:
  // Full path of a sound, or empty (logged once per name).
  std::string resolve(const std::string& file);

  bool _open = false;
  bool _music = false;
  bool _musicPaused = false;
  float _musicVolume = 1.0f;
  float _effectsVolume = 1.0f;
  unsigned _nextId = 1;
  std::set<std::string> _reported;
};

}  // namespace web
