// An audio engine that plays nothing and writes every call down as a play-script event. It still
// looks every file up in the asset pack, as the real one does, so a missing sound shows headless.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

// One recorded call: the channel ("music" or "effect") and the text after it, in the words of
// the play-script output ("play a.mp3 loop", "loop b.mp3 id=3", "volume 0.5").
struct AudioEvent {
  std::string kind;
  std::string text;
  bool operator==(const AudioEvent&) const = default;
};

class RecordingAudio final : public AudioEngine {
 public:
  using Listener = std::function<void(const AudioEvent&)>;

  // Called for each event as it happens (the play-script runner prints them).
  void setListener(Listener listener) { _listener = std::move(listener); }
  const std::vector<AudioEvent>& events() const { return _events; }
  void clearEvents() { _events.clear(); }
  // The music file last started, empty after stop.
  const std::string& currentMusic() const { return _music; }
  bool isMusicLooping() const { return _musicLoop; }
  // Effects that were started and not stopped (looping ones would still sound).
  bool isEffectActive(unsigned id) const { return _active.count(id) != 0; }
  bool areEffectsPaused() const { return _effectsPaused; }

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return _musicVolume; }
  bool isBackgroundMusicPlaying() const override { return !_music.empty() && !_musicPaused; }

  void preloadEffect(const std::string& file) override;
  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override { _effectsPaused = true; }
  void resumeAllEffects() override { _effectsPaused = false; }
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override { return _effectsVolume; }

 private:
  void record(const char* kind, std::string text);
  // Logs "audio: missing sound FILE" the first time a file is not in the asset pack.
  void resolve(const std::string& file);

  std::vector<AudioEvent> _events;
  Listener _listener;
  std::string _music;
  bool _musicLoop = false;
  bool _musicPaused = false;
  float _musicVolume = 1.0f;
  float _effectsVolume = 1.0f;
  bool _effectsPaused = false;
  unsigned _nextId = 1;
  std::set<unsigned> _active;
  std::set<std::string> _reported;
};

// The short fixed form volumes are printed in ("1", "0.5", "0.25").
std::string formatVolume(float volume);

}  // namespace eng
