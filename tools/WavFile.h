// RIFF/WAVE (PCM 16-bit mono) encoding of synthesized samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace placeholders {

std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace placeholders
