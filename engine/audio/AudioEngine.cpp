#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/audio/RecordingAudio.h"

namespace eng {

namespace {
std::unique_ptr<AudioEngine>& current() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
  auto& engine = current();
  // Until a host picks a backend, sounds are written down, never played: tests and tools that
  // touch the sound manager must not open a device behind anyone's back.
  if (!engine) engine = std::make_unique<RecordingAudio>();
  return engine.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
  current() = std::move(engine);
}

namespace detail {
float clampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;
  return volume < 1.0f ? volume : 1.0f;
}
}  // namespace detail

}  // namespace eng
