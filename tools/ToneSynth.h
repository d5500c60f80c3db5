// Placeholder sound synthesis: a short blip per effect, a looping tune per music, each made
// distinct (pitch, wave, sweep; key, chords, rhythm, melody) by a hash of the sound's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace placeholders {

constexpr int SampleRate = 22050;
constexpr float DefaultEffectSeconds = 0.25f;
constexpr float DefaultMusicSeconds = 8.0f;

// FNV-1a: stable across runs and platforms, so a sound keeps its voice between builds.
uint32_t nameHash(const std::string& name);

// Mono 16-bit samples. Effects rise from silence and decay to silence; music is a whole number
// of bars whose last note ends at silence, so it loops without a click.
std::vector<int16_t> synthesizeEffect(const std::string& name, float seconds);
std::vector<int16_t> synthesizeMusic(const std::string& name, float seconds);

}  // namespace placeholders
