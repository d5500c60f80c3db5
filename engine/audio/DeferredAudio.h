// A sound engine whose device opens after the window's first frame, on a thread of its own:
// opening a device can take a tenth of a second (a sound server to reach, a machine without a
// sound card whose configuration is read through), and none of that needs to stand between the
// start and the first picture. A call made before the device is open waits for it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

class DeferredAudio final : public AudioEngine {
 public:
  using Opener = std::function<std::unique_ptr<AudioEngine>()>;
  // `open` makes the real engine; it runs once, on the opening thread or on the caller's.
  explicit DeferredAudio(Opener open);
  ~DeferredAudio() override;
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

  // Called after each frame is on screen: the first call starts opening the device on a
  // thread; a later one, once the thread is done, takes the engine and logs what the opening
  // said. Cheap once the device is open.
  void frameShown();
  // True once the real engine is in place (opened, or failed to open and silent).
  bool isOpen() const { return _engine != nullptr; }

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override;
  bool isBackgroundMusicPlaying() const override;
  void preloadEffect(const std::string& file) override;
  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                      float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override;

 private:
  // The real engine, opened here and now if the thread has not been started, else waited for.
  AudioEngine& engine() const;
  void settle() const;

  Opener _open;
  mutable std::thread _opening;
  mutable std::unique_ptr<AudioEngine> _engine;
  mutable std::unique_ptr<AudioEngine> _opened;       // written by the thread, read after join
  mutable std::vector<std::string> _openingLog;      // likewise
  std::atomic<bool> _done{false};
};

}  // namespace eng
