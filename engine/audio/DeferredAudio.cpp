/*
 * Forwards sound calls to an engine that a callback makes, either on a helper thread started by
 * the first shown frame or directly on the caller's thread. The helper leaves its engine and log
 * lines in two members, which settle reads only after joining it. The engine pointer in use has no
 * lock, so frameShown and the sound calls belong on one thread.
 */
#include "engine/audio/DeferredAudio.h"

#include <SDL.h>

#include <utility>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"

namespace eng {

DeferredAudio::DeferredAudio(Opener open) : _open(std::move(open)) {}

DeferredAudio::~DeferredAudio() {
  // Destroying a joinable std::thread ends the program, and the helper still uses this object's
  // members.
  if (_opening.joinable()) _opening.join();
}

void DeferredAudio::frameShown() {
  if (_engine) return;
  if (!_opening.joinable()) {
#ifdef __EMSCRIPTEN__
    engine();
#else
    _opening = std::thread([this] {
      HeldLogLines held;
      _opened = _open();
      _openingLog = held.take();
      // SDL keeps per-thread data (its error text) for a thread it did not start until told.
      SDL_TLSCleanup();
      // Stored last: the release pairs with the acquire in frameShown, which therefore joins only
      // when the opening work is over and the frame is not held up.
      _done.store(true, std::memory_order_release);
    });
#endif
    return;
  }
  if (_done.load(std::memory_order_acquire)) settle();
}

// Leaves _engine set in every case, so it runs once and engine() can dereference the pointer. A
// null from the opener becomes a recording engine.
void DeferredAudio::settle() const {
  if (_opening.joinable()) {
    _opening.join();
    _engine = std::move(_opened);
    for (const std::string& line : _openingLog) logLine(line);
    _openingLog.clear();
  } else {
    _engine = _open();
  }
  if (!_engine) {
    log("audio: the sound engine could not be made; sounds are silent");
    _engine = std::make_unique<RecordingAudio>();
  }
}

AudioEngine& DeferredAudio::engine() const {
  if (!_engine) settle();
  return *_engine;
}

void DeferredAudio::playBackgroundMusic(const std::string& file, bool loop) {
  engine().playBackgroundMusic(file, loop);
}
void DeferredAudio::stopBackgroundMusic() { engine().stopBackgroundMusic(); }
void DeferredAudio::pauseBackgroundMusic() { engine().pauseBackgroundMusic(); }
void DeferredAudio::resumeBackgroundMusic() { engine().resumeBackgroundMusic(); }
void DeferredAudio::setBackgroundMusicVolume(float volume) {
  engine().setBackgroundMusicVolume(volume);
}
float DeferredAudio::getBackgroundMusicVolume() const {
  return engine().getBackgroundMusicVolume();
}
bool DeferredAudio::isBackgroundMusicPlaying() const { return engine().isBackgroundMusicPlaying(); }
void DeferredAudio::preloadEffect(const std::string& file) { engine().preloadEffect(file); }
unsigned DeferredAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
  return engine().playEffect(file, loop, pitch, pan, gain);
}
void DeferredAudio::stopEffect(unsigned id) { engine().stopEffect(id); }
void DeferredAudio::stopAllEffects() { engine().stopAllEffects(); }
void DeferredAudio::pauseAllEffects() { engine().pauseAllEffects(); }
void DeferredAudio::resumeAllEffects() { engine().resumeAllEffects(); }
void DeferredAudio::setEffectsVolume(float volume) { engine().setEffectsVolume(volume); }
float DeferredAudio::getEffectsVolume() const { return engine().getEffectsVolume(); }

}  // namespace eng
