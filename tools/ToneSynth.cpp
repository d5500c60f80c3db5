#include "tools/ToneSynth.h"

#include <algorithm>
#include <cmath>

namespace placeholders {

namespace {

constexpr float TwoPi = 6.28318530718f;
constexpr float EdgeSeconds = 0.005f;  // linear ramps that keep every note free of clicks

using Wave = float (*)(float phase);  // phase in turns, [0, 1)

float sineWave(float phase) { return std::sin(phase * TwoPi); }
// A square with its edges softened, so it buzzes without aliasing badly at 22 kHz.
float softSquareWave(float phase) { return std::tanh(4 * std::sin(phase * TwoPi)) * 0.8f; }
float triangleWave(float phase) { return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase; }

constexpr Wave Waves[] = {sineWave, softSquareWave, triangleWave};

// Pentatonic steps in semitones: any sequence of them sounds tuneful enough for a placeholder.
constexpr int MelodySteps[] = {0, 2, 4, 7, 9, 12, 14, 16};

constexpr float MusicEighthSeconds = 0.25f;
constexpr int EighthsPerBar = 8;

float semitones(float base, int steps) { return base * std::pow(2.0f, float(steps) / 12.0f); }

// Attack ramp, exponential decay, release ramp to exactly zero at `length`.
float noteEnvelope(float t, float length, float decayPerSecond) {
  if (t < 0 || t >= length) return 0;
  float attack = std::min(1.0f, t / EdgeSeconds);
  float release = std::min(1.0f, (length - t) / EdgeSeconds);
  return attack * release * std::exp(-decayPerSecond * t);
}

int16_t toSample(float v) {
  return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Adds one note into `mix` starting at sample `start`.
void addNote(std::vector<float>& mix, size_t start, float seconds, float frequency, Wave wave,
             float gain, float decay) {
  size_t count = size_t(seconds * SampleRate);
  float phase = 0;
  for (size_t i = 0; i < count && start + i < mix.size(); ++i) {
    float t = float(i) / SampleRate;
    mix[start + i] += gain * noteEnvelope(t, seconds, decay) * wave(phase);
    phase += frequency / SampleRate;
    phase -= std::floor(phase);
  }
}

}  // namespace

uint32_t nameHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::vector<int16_t> synthesizeEffect(const std::string& name, float seconds) {
  if (seconds <= 0) seconds = DefaultEffectSeconds;
  uint32_t h = nameHash(name);
  float base = semitones(330.0f, int(h % 24));
  Wave wave = Waves[(h >> 8) % std::size(Waves)];
  float sweepOctaves = (float((h >> 12) % 5) - 2) * 0.25f;
  size_t count = std::max<size_t>(1, size_t(seconds * SampleRate));
  std::vector<int16_t> samples(count);
  float phase = 0;
  for (size_t i = 0; i < count; ++i) {
    float t = float(i) / SampleRate;
    float frequency = base * std::pow(2.0f, sweepOctaves * t / seconds);
    samples[i] = toSample(0.5f * noteEnvelope(t, seconds, 4.0f / seconds) * wave(phase));
    phase += frequency / SampleRate;
    phase -= std::floor(phase);
  }
  return samples;
}

std::vector<int16_t> synthesizeMusic(const std::string& name, float seconds) {
  if (seconds <= 0) seconds = DefaultMusicSeconds;
  uint32_t h = nameHash(name);
  float root = semitones(196.0f, int(h % 7));
  Wave lead = Waves[(h >> 4) % std::size(Waves)];
  constexpr float BarSeconds = MusicEighthSeconds * EighthsPerBar;
  int bars = std::max(1, int(std::lround(seconds / BarSeconds)));
  std::vector<float> mix(size_t(float(bars) * BarSeconds * SampleRate));
  // A small generator of our own keeps the tune the same on every platform.
  uint32_t state = h | 1u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 16;
  };
  // One bar of melody, repeated with a changed last note on odd bars so it is not too plain.
  int bar[EighthsPerBar];
  for (int& step : bar) step = next() % 5 == 0 ? -1 : MelodySteps[next() % std::size(MelodySteps)];
  const size_t eighth = size_t(MusicEighthSeconds * SampleRate);
  for (int b = 0; b < bars; ++b) {
    size_t barStart = size_t(b) * EighthsPerBar * eighth;
    addNote(mix, barStart, BarSeconds / 2, root / 2, sineWave, 0.3f, 1.5f);
    addNote(mix, barStart + 4 * eighth, BarSeconds / 2, semitones(root, 7) / 2, sineWave, 0.3f,
            1.5f);
    for (int i = 0; i < EighthsPerBar; ++i) {
      int step = (b % 2 && i == EighthsPerBar - 1) ? 0 : bar[i];
      if (step < 0) continue;
      addNote(mix, barStart + size_t(i) * eighth, MusicEighthSeconds, semitones(root * 2, step),
              lead, 0.35f, 6.0f);
    }
  }
  std::vector<int16_t> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(), toSample);
  return samples;
}

}  // namespace placeholders
