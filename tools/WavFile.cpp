/*
 * Builds a complete WAV file in memory: a 44-byte header, then the samples, with each number
 * written low byte first whatever the host's byte order.
 */
#include "tools/WavFile.h"

namespace placeholders {

namespace {
void put16(std::string& out, uint16_t v) {
  out += char(v & 0xff);
  out += char(v >> 8);
}
void put32(std::string& out, uint32_t v) {
  put16(out, uint16_t(v & 0xffff));
  put16(out, uint16_t(v >> 16));
}
}  // namespace

std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  constexpr uint16_t Channels = 1, BitsPerSample = 16, BlockAlign = Channels * BitsPerSample / 8;
  uint32_t dataBytes = uint32_t(samples.size()) * BlockAlign;
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own tag and field, 8 of the 44 bytes: two samples give 4 data
  // bytes and 40 here.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, Channels);
  put32(out, uint32_t(sampleRate));
  put32(out, uint32_t(sampleRate) * BlockAlign);
  put16(out, BlockAlign);
  put16(out, BitsPerSample);
  out += "data";
  put32(out, dataBytes);
  for (int16_t s : samples) put16(out, uint16_t(s));
  return out;
}

}  // namespace placeholders
