// The game's sound seam: one background-music channel and any number of effects by numeric id.
#pragma once

#include <memory>
#include <string>

namespace eng {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // The process-wide engine; never null (a recording engine that plays nothing until a host
  // installs another).
  static AudioEngine* getInstance();
  // Replaces the process-wide engine (null restores the silent recording one).
  static void setInstance(std::unique_ptr<AudioEngine> engine);

  // Background music: one file at a time; a new one replaces the old.
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  // 0..1; values outside are clamped.
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual float getBackgroundMusicVolume() const = 0;
  // Started and neither stopped, paused nor finished.
  virtual bool isBackgroundMusicPlaying() const = 0;

  // Effects. Ids start at 1, grow by one per playEffect call and are never reused, so a stale
  // id can never stop somebody else's sound. A file that cannot be played still gets an id.
  virtual void preloadEffect(const std::string& file) = 0;
  virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                              float pan = 0.0f, float gain = 1.0f) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  // 0..1, clamped; multiplies each effect's own gain.
  virtual void setEffectsVolume(float volume) = 0;
  virtual float getEffectsVolume() const = 0;
};

namespace detail {
// Volumes are kept in 0..1; NaN counts as silence.
float clampVolume(float volume);
}  // namespace detail

}  // namespace eng
