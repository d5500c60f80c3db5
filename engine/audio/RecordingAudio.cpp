/*
 * Stands in for a sound device by keeping just enough state to answer the queries and by turning
 * calls into text events. Each event is stored first and then shown to the listener, if one is
 * set. Files are only looked up, not decoded, and a file that is not found changes nothing in the
 * events.
 */
#include "engine/audio/RecordingAudio.h"

#include <cstdio>

#include "engine/assets/AssetIndex.h"
#include "engine/base/Log.h"

namespace eng {

std::string formatVolume(float volume) {
  char buf[32];
  // %g drops trailing zeros and keeps six significant digits: 0.5 gives "0.5" and a third gives
  // "0.333333".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(volume));
  return buf;
}

void RecordingAudio::record(const char* kind, std::string text) {
  _events.push_back({kind, std::move(text)});
  // The listener sees the stored element itself; the reference holds only until the vector grows
  // or is cleared.
  if (_listener) _listener(_events.back());
}

void RecordingAudio::resolve(const std::string& file) {
  if (AssetIndex::getInstance().findAnyExtension(file)) return;
  if (_reported.insert(file).second) log("audio: missing sound %s", file.c_str());
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
  resolve(file);
  _music = file;
  _musicLoop = loop;
  _musicPaused = false;
  record("music", "play " + file + (loop ? " loop" : " once"));
}

void RecordingAudio::stopBackgroundMusic() {
  _music.clear();
  _musicPaused = false;
  record("music", "stop");
}

void RecordingAudio::pauseBackgroundMusic() {
  // Without music the flag stays false, though the event is still written.
  if (!_music.empty()) _musicPaused = true;
  record("music", "pause");
}

void RecordingAudio::resumeBackgroundMusic() {
  _musicPaused = false;
  record("music", "resume");
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
  _musicVolume = detail::clampVolume(volume);
  record("music", "volume " + formatVolume(_musicVolume));
}

void RecordingAudio::preloadEffect(const std::string& file) {
  resolve(file);
  record("effect", "preload " + file);
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float, float, float) {
  resolve(file);
  unsigned id = _nextId++;
  // Nothing plays to its end here, so an id stays active until it is stopped, even for a one-shot
  // effect.
  _active.insert(id);
  record("effect", (loop ? "loop " : "play ") + file + " id=" + std::to_string(id));
  return id;
}

void RecordingAudio::stopEffect(unsigned id) {
  _active.erase(id);
  record("effect", "stop id=" + std::to_string(id));
}

void RecordingAudio::stopAllEffects() {
  _active.clear();
  record("effect", "stopall");
}

void RecordingAudio::setEffectsVolume(float volume) {
  _effectsVolume = detail::clampVolume(volume);
  record("effect", "volume " + formatVolume(_effectsVolume));
}

}  // namespace eng
