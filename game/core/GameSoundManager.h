// The one door through which the game plays sound: a pause switch that keeps anything new from
// starting, and looping effects registered by file name so a level can stop them by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A looping effect that was started and not yet stopped.
struct LOOP_EFFECT {
  // A copy of the caller's text: a name built on the fly must not leave a dangling record.
  std::string name;
  uint32_t id;
};

class GameSoundManager {
 public:
  static GameSoundManager* getInstance();

  virtual bool getIsPauseSound() const { return isPauseSound; }
  virtual void setIsPauseSound(bool paused) { isPauseSound = paused; }

  void playEffect(const char* file);
  // Looping background music; replaces what was playing.
  void playBgSound(const char* file);
  // Never starts a second copy of a registered name.
  void playLoopEffect(const char* file, bool loop);
  void stopLoopEffect(const char* file);
  // Stops and forgets the registered loops only.
  void stopAllEffect();
  // Stops every effect in the audio engine; the registry keeps its records.
  void stopAllAllEffect();
  void pauseSound();
  void resumeSound();

  // The registered loops, oldest first.
  const std::vector<LOOP_EFFECT>& loopEffects() const { return _loopEffects; }
  // Tests: back to the state of a fresh start.
  void reset();

 protected:
  GameSoundManager() = default;
  virtual ~GameSoundManager() = default;

 private:
  bool isPauseSound = false;
  std::vector<LOOP_EFFECT> _loopEffects;
};
