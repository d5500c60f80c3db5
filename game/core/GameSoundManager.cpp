/*
 * Puts a pause switch and a registry of named effects in front of the audio engine. Starting calls
 * do nothing while the switch is on or the name is null; stopping calls work regardless. Effects
 * from playEffect are not registered, so they can't be stopped by name.
 */
#include "game/core/GameSoundManager.h"

#include "engine/audio/AudioEngine.h"

GameSoundManager* GameSoundManager::getInstance() {
  // Lives to the end of the process; destroyed never, so late callers at exit stay safe.
  static GameSoundManager* instance = new GameSoundManager();
  return instance;
}

void GameSoundManager::playEffect(const char* file) {
  if (isPauseSound || !file) return;
  eng::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void GameSoundManager::playBgSound(const char* file) {
  if (isPauseSound || !file) return;
  eng::AudioEngine::getInstance()->playBackgroundMusic(file, true);
}

void GameSoundManager::playLoopEffect(const char* file, bool loop) {
  if (isPauseSound || !file) return;
  for (const LOOP_EFFECT& effect : _loopEffects) {
    // Compares the text, not the pointer, so equal names from different buffers match.
    if (effect.name == file) return;
  }
  uint32_t id = eng::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
  _loopEffects.push_back({file, id});
}

void GameSoundManager::stopLoopEffect(const char* file) {
  if (!file) return;
  for (auto it = _loopEffects.begin(); it != _loopEffects.end(); ++it) {
    if (it->name == file) {
      eng::AudioEngine::getInstance()->stopEffect(it->id);
      _loopEffects.erase(it);
      // Erasing invalidates the iterator, so the loop must end here.
      return;
    }
  }
}

void GameSoundManager::stopAllEffect() {
  for (const LOOP_EFFECT& effect : _loopEffects) {
    eng::AudioEngine::getInstance()->stopEffect(effect.id);
  }
  _loopEffects.clear();
}

void GameSoundManager::stopAllAllEffect() { eng::AudioEngine::getInstance()->stopAllEffects(); }

// Only the background music is halted; effects already running play on.
void GameSoundManager::pauseSound() {
  isPauseSound = true;
  eng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameSoundManager::resumeSound() {
  isPauseSound = false;
  eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}

// Forgets the records without stopping their effects.
void GameSoundManager::reset() {
  isPauseSound = false;
  _loopEffects.clear();
}
