// Effects made to sound like what happens in the game: a click for a button, a hiss for a spray,
// a splash, a till's ring, a zip, a rustle and the others, each synthesised from noise and tones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace placeholders {

// Whether `voice` names one of the voices below.
bool knowsVoice(const std::string& voice);
// The voice names, comma-separated, for messages and the manifest's README.
std::string voiceNames();
// Mono 16-bit samples at SampleRate of `voice`, `seconds` long (0: the voice's own length),
// starting and ending at silence. The same voice and seconds always give the same samples.
std::vector<int16_t> synthesizeVoice(const std::string& voice, float seconds);

}  // namespace placeholders
