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
  const uint32_t h = nameHash(name);
  constexpr float BarSeconds = MusicEighthSeconds * EighthsPerBar;
  const int bars = std::max(1, int(std::lround(seconds / BarSeconds)));
  std::vector<float> mix(size_t(float(bars) * BarSeconds * SampleRate));
  const size_t eighth = size_t(MusicEighthSeconds * SampleRate);

  // A bright major key, a four-chord round and a melody that keeps to the chord on the beat and
  // steps along the scale between beats: a short, cheerful tune a child could hum.
  constexpr float Keys[] = {261.63f, 293.66f, 349.23f, 392.0f};  // C, D, F, G
  const float tonic = Keys[h % std::size(Keys)];
  constexpr int Rounds[][4] = {{0, 7, 9, 5}, {0, 5, 7, 0}, {0, 9, 5, 7}, {0, 5, 0, 7}, {0, 2, 7, 0}};
  const int* round = Rounds[(h >> 3) % std::size(Rounds)];
  // 1 starts a note, 2 holds it, 0 rests; one rhythm for the odd bars, one for the even.
  constexpr int Rhythms[][EighthsPerBar] = {{1, 2, 1, 1, 1, 2, 1, 2}, {1, 1, 1, 1, 1, 2, 2, 0},
                                            {1, 2, 1, 2, 1, 1, 1, 2}, {1, 1, 1, 2, 1, 1, 1, 0},
                                            {1, 0, 1, 1, 1, 0, 1, 1}};
  const int* rhythmA = Rhythms[(h >> 7) % std::size(Rhythms)];
  const int* rhythmB = Rhythms[(h >> 11) % std::size(Rhythms)];
  constexpr int Scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
  auto chordHas = [](int chordRoot, int semitone) {
    const bool minor = chordRoot == 2 || chordRoot == 9;
    const int third = minor ? 3 : 4;
    const int pc = ((semitone - chordRoot) % 12 + 12) % 12;
    return pc == 0 || pc == third || pc == 7;
  };
  uint32_t state = h | 1u;  // a generator of our own: the same tune on every platform
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 16;
  };
  // The melody as scale degrees, one per eighth (-1: no new note there).
  std::vector<int> melody(size_t(bars) * EighthsPerBar, -1);
  int degree = 4;  // start on the fifth of the scale, above the tonic
  for (int b = 0; b < bars; ++b) {
    const int chord = round[b % 4];
    const int* rhythm = (b % 2) ? rhythmB : rhythmA;
    if (b >= 2 && b % 4 == 2) {  // the third bar answers the first: its tune again, fitted to its chord
      for (int i = 0; i < EighthsPerBar; ++i) {
        int d = melody[size_t(b - 2) * EighthsPerBar + size_t(i)];
        if (d >= 0 && i % 2 == 0) {
          while (d > 0 && !chordHas(chord, Scale[d])) --d;
        }
        melody[size_t(b) * EighthsPerBar + size_t(i)] = d;
      }
      continue;
    }
    for (int i = 0; i < EighthsPerBar; ++i) {
      if (rhythm[i] != 1) continue;
      const bool last = b == bars - 1 && i >= 4;
      if (i % 2 == 0 || last) {
        // On the beat: a chord note near the last one; the tune ends on the chord's root.
        int near[7], count = 0;
        for (int d = 0; d < int(std::size(Scale)); ++d) {
          const bool fits = last ? ((Scale[d] - chord) % 12 == 0) : chordHas(chord, Scale[d]);
          if (fits && std::abs(d - degree) <= 3 && d != degree) near[count++] = d;
        }
        if (count > 0) degree = near[next() % uint32_t(count)];
      } else {
        degree += (next() % 2) ? 1 : -1;
      }
      degree = std::clamp(degree, 2, int(std::size(Scale)) - 3);
      melody[size_t(b) * EighthsPerBar + size_t(i)] = degree;
    }
  }
  for (int b = 0; b < bars; ++b) {
    const size_t barStart = size_t(b) * EighthsPerBar * eighth;
    const int chord = round[b % 4];
    const int* rhythm = (b % 2) ? rhythmB : rhythmA;
    // Bass: root and fifth on the four beats, bouncing.
    const float root = semitones(tonic / 2, chord);
    for (int beat = 0; beat < 4; ++beat) {
      const float f = beat % 2 ? root * 1.5f : root;
      addNote(mix, barStart + size_t(beat) * 2 * eighth, 2 * MusicEighthSeconds, f, triangleWave, 0.32f, 3.0f);
    }
    for (int i = 0; i < EighthsPerBar; ++i) {
      const int d = melody[size_t(b) * EighthsPerBar + size_t(i)];
      if (d < 0) continue;
      int held = 1;
      while (i + held < EighthsPerBar && rhythm[i + held] == 2) ++held;
      const float f = semitones(tonic, Scale[d]);
      const float length = MusicEighthSeconds * float(held);
      const size_t at = barStart + size_t(i) * eighth;
      addNote(mix, at, length, f, triangleWave, 0.30f, 3.5f);
      addNote(mix, at, length, f * 2, sineWave, 0.07f, 6.0f);  // a toy-piano shine an octave up
    }
  }
  std::vector<int16_t> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(), toSample);
  return samples;
}

}  // namespace placeholders
