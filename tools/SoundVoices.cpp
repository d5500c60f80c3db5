#include "tools/SoundVoices.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tools/ToneSynth.h"

namespace placeholders {

namespace {

constexpr float TwoPi = 6.28318530718f;

// A noise source of our own, so a voice is the same on every platform.
class Noise {
 public:
  float next() {
    _state = _state * 1664525u + 1013904223u;
    return float(_state >> 8) / float(1u << 23) - 1.0f;
  }
  float chance() { return (next() + 1) / 2; }

 private:
  uint32_t _state = 22222u;
};

// One-pole low-pass: `cutoff` in Hz.
class LowPass {
 public:
  explicit LowPass(float cutoff) { set(cutoff); }
  void set(float cutoff) { _a = 1 - std::exp(-TwoPi * cutoff / SampleRate); }
  float operator()(float x) { return _y += _a * (x - _y); }

 private:
  float _a = 1, _y = 0;
};

float decay(float t, float perSecond) { return std::exp(-perSecond * t); }
float sine(float& phase, float frequency) {
  phase += frequency / SampleRate;
  phase -= std::floor(phase);
  return std::sin(phase * TwoPi);
}

using Voice = float (*)(float t, float length, Noise& noise);

// Every voice keeps its own state between samples in statics reset by `fresh` below.
struct State {
  float phase[4] = {0, 0, 0, 0};
  LowPass low{2000}, low2{400}, band{5000}, band2{1500};
  LowPass cut[4] = {LowPass{6000}, LowPass{6000}, LowPass{3000}, LowPass{3000}};
  float hold = 0;
  int counter = 0;
};
State state;

float click(float t, float, Noise& n) {
  return (t < 0.004f ? n.next() * 0.8f : 0) + 0.6f * sine(state.phase[0], 2200) * decay(t, 90);
}
float pop(float t, float, Noise&) {
  return 0.9f * sine(state.phase[0], 150 + 450 * decay(t, 40)) * decay(t, 25);
}
// A spray: a steady "pssss", only the highest part of the noise, that can be looped.
float hiss(float t, float length, Noise& n) {
  const float x = n.next();
  const float h1 = x - state.cut[0](x);
  const float high = h1 - state.cut[1](h1);
  const float swell = std::min(1.0f, t / 0.03f) * std::min(1.0f, (length - t) / 0.05f);
  return 4.0f * high * swell;
}
float splash(float t, float, Noise& n) {
  float body = state.low2(n.next()) * 3.0f * decay(t, 7);
  if (n.chance() < 0.0015f) state.hold = 600 + 1400 * n.chance();
  state.hold *= 0.9995f;
  float drop = state.hold > 300 ? 0.3f * sine(state.phase[0], state.hold) * decay(t, 3) : 0;
  return body + drop;
}
float ring(float t, float, Noise&) {
  return 0.45f * decay(t, 3.5f) *
         (sine(state.phase[0], 1760) + 0.6f * sine(state.phase[1], 2637) +
          0.35f * sine(state.phase[2], 4186));
}
float zip(float t, float length, Noise& n) {
  // Teeth clicking faster and faster.
  const float rate = 30 + 90 * t / length;
  const float tooth = std::fmod(t * rate, 1.0f);
  return (tooth < 0.15f ? n.next() * 0.9f : 0) * std::min(1.0f, (length - t) / 0.02f);
}
// A brush through fur: three strokes of soft, grainy noise between 1 and 2.5 kHz, each swelling
// and fading.
float rustle(float t, float length, Noise& n) {
  if (t == 0) {
    state.cut[0].set(1000);
    state.cut[1].set(1000);
    state.cut[2].set(2500);
    state.cut[3].set(2500);
  }
  const float grain = n.chance() < 0.3f ? n.next() : 0;
  const float h1 = grain - state.cut[0](grain);
  const float h2 = h1 - state.cut[1](h1);
  const float mid = state.cut[3](state.cut[2](h2));
  const float stroke = std::fmod(t, length / 3) / (length / 3 * 0.6f);
  return stroke < 1 ? 7.0f * mid * std::sin(3.14159f * stroke) : 0.0f;
}
float chime(float t, float, Noise&) {
  constexpr float Notes[] = {1046.5f, 1318.5f, 1568.0f};
  float v = 0;
  for (int i = 0; i < 3; ++i) {
    const float start = 0.09f * float(i);
    if (t >= start) v += 0.35f * sine(state.phase[i], Notes[i]) * decay(t - start, 5);
  }
  return v;
}
float crunch(float t, float, Noise& n) {
  if (--state.counter <= 0) {
    state.counter = int(SampleRate * (0.02f + 0.05f * n.chance()));
    state.hold = n.chance() < 0.6f ? 1.0f : 0.0f;
  }
  return state.hold * state.low(n.next()) * 2.5f * decay(t, 4);
}
float slurp(float t, float length, Noise& n) {
  const float f = 250 + 700 * t / length + 40 * std::sin(TwoPi * 9 * t);
  return 0.6f * sine(state.phase[0], f) * std::sin(3.14159f * t / length) + 0.1f * n.next();
}
float buzz(float t, float length, Noise&) {
  const float square = std::tanh(6 * sine(state.phase[0], 190 + 12 * std::sin(TwoPi * 25 * t)));
  return 0.5f * square * std::sin(3.14159f * t / length);
}
float whoosh(float t, float length, Noise& n) {
  state.low.set(300 + 3000 * std::sin(3.14159f * t / length));
  return 1.4f * state.low(n.next()) * std::sin(3.14159f * t / length);
}
float boing(float t, float, Noise&) {
  return 0.8f * sine(state.phase[0], 220 * (1 + 0.3f * std::sin(TwoPi * 12 * t) * decay(t, 5))) *
         decay(t, 4);
}
float sparkle(float t, float, Noise& n) {
  if (n.chance() < 0.0012f) {
    state.hold = 2500 + 3000 * n.chance();
    state.phase[1] = t;
  }
  return state.hold > 0 ? 0.4f * sine(state.phase[0], state.hold) * decay(t - state.phase[1], 30) : 0;
}
float shutter(float t, float, Noise& n) {
  const bool open = t < 0.006f, shut = t > 0.09f && t < 0.1f;
  return (open || shut) ? n.next() : 0.3f * state.low(n.next()) * decay(t, 60);
}
float munch(float t, float, Noise& n) {
  // Three bites: crunchy bursts with a low chew under them.
  const float bite = std::fmod(t, 0.22f);
  return (bite < 0.08f ? state.low(n.next()) * 2.0f * decay(bite, 20) : 0) +
         0.3f * sine(state.phase[0], 110) * (bite < 0.12f);
}
float gulp(float t, float, Noise&) {
  const float g = std::fmod(t, 0.3f);
  return 0.8f * sine(state.phase[0], 180 + 500 * g) * decay(g, 14);
}
float fanfare(float t, float, Noise&) {
  constexpr float Notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
  const int i = std::min(3, int(t / 0.12f));
  const float local = t - 0.12f * float(i);
  return 0.45f * std::tanh(2 * sine(state.phase[0], Notes[i])) * (i == 3 ? decay(local, 3) : 1.0f);
}

// Tweezers pulling a sting out: a quick rising "thwip" and a small tick at its top.
float pluck(float t, float, Noise& n) {
  const float f = 380 + 1500 * std::min(1.0f, t / 0.11f);
  const float thwip = t < 0.13f ? 0.7f * sine(state.phase[0], f) * std::sin(3.14159f * t / 0.13f) : 0;
  const float tick = (t > 0.13f && t < 0.135f) ? n.next() : 0;
  return thwip + tick;
}
// Something pressed on and sticking: a soft low thump with a short squelch.
float stick(float t, float, Noise& n) {
  const float thump = 0.8f * sine(state.phase[0], 95 - 30 * t / 0.15f) * decay(t, 22);
  const float squelch = t < 0.05f ? 1.5f * state.low2(n.next()) * decay(t, 50) : 0;
  return thump + squelch;
}
// Scissors: two bright snips, each a scrape of the blades and a ringing of the steel.
float snip(float t, float length, Noise& n) {
  const float s = std::fmod(t, length / 2);
  const float x = n.next();
  const float scrape = s < 0.03f ? 0.8f * (x - state.low(x)) : 0;
  const float steel = 0.3f * (sine(state.phase[0], 3150) + 0.6f * sine(state.phase[1], 4400)) * decay(s, 40);
  return (scrape + steel) * (s < length / 2 - 0.02f);
}
// A fire extinguisher: a steady, full roar that can be looped while it sprays.
float roar(float t, float length, Noise& n) {
  const float x = n.next();
  const float body = state.band2(x) - 0.6f * state.low2(x);
  const float flutter = 0.85f + 0.15f * std::sin(TwoPi * 17 * t);
  return 2.2f * body * flutter * std::min(1.0f, t / 0.04f) * std::min(1.0f, (length - t) / 0.04f);
}
// Breathing through a mask: a slow breath in and a slow breath out, low and soft.
float breath(float t, float length, Noise& n) {
  const float half = length / 2, b = std::fmod(t, half) / half;
  state.low.set(b < 0.5f ? 500 : 350);
  const float air = state.low(n.next()) * 3.2f * std::pow(std::sin(3.14159f * std::min(1.0f, b / 0.85f)), 2.0f);
  const float valve = (t >= half && t < half + 0.006f) ? 0.6f * n.next() : 0;
  return air + valve;
}
// A wrench: even ratchet clicks, each with a small metal ping.
float ratchet(float t, float, Noise& n) {
  const float c = std::fmod(t, 1.0f / 14);
  return (c < 0.003f ? 0.9f * n.next() : 0) + 0.35f * sine(state.phase[0], 1900) * decay(c, 120);
}
// A checkout scanner's beep.
float beep(float t, float, Noise&) {
  const float on = t < 0.14f ? 1.0f : 0.0f;
  return 0.45f * std::tanh(2.5f * sine(state.phase[0], 2900)) * on;
}

struct NamedVoice {
  std::string_view name;
  Voice voice;
  float seconds;  // the voice's own length
};
constexpr NamedVoice Voices[] = {
    {"click", click, 0.08f},   {"pop", pop, 0.18f},         {"hiss", hiss, 0.6f},
    {"splash", splash, 0.6f},  {"ring", ring, 0.9f},        {"zip", zip, 0.45f},
    {"rustle", rustle, 0.5f},  {"chime", chime, 0.7f},      {"crunch", crunch, 0.5f},
    {"slurp", slurp, 0.6f},    {"buzz", buzz, 0.5f},        {"whoosh", whoosh, 0.5f},
    {"boing", boing, 0.5f},    {"sparkle", sparkle, 0.8f},  {"shutter", shutter, 0.2f},
    {"munch", munch, 0.66f},   {"gulp", gulp, 0.6f},        {"fanfare", fanfare, 0.9f},
    {"pluck", pluck, 0.2f},    {"stick", stick, 0.16f},     {"snip", snip, 0.36f},
    {"roar", roar, 0.8f},      {"breath", breath, 1.1f},    {"ratchet", ratchet, 0.5f},
    {"beep", beep, 0.2f},
};

const NamedVoice* find(const std::string& name) {
  for (const NamedVoice& v : Voices) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

}  // namespace

bool knowsVoice(const std::string& voice) { return find(voice) != nullptr; }

std::string voiceNames() {
  std::string names;
  for (const NamedVoice& v : Voices) names += (names.empty() ? "" : ", ") + std::string(v.name);
  return names;
}

std::vector<int16_t> synthesizeVoice(const std::string& voice, float seconds) {
  const NamedVoice* v = find(voice);
  if (!v) return {};
  if (seconds <= 0) seconds = v->seconds;
  state = State{};
  Noise noise;
  const size_t count = std::max<size_t>(1, size_t(seconds * SampleRate));
  std::vector<int16_t> samples(count);
  constexpr float Edge = 0.004f;
  for (size_t i = 0; i < count; ++i) {
    const float t = float(i) / SampleRate;
    // Short ramps at both ends: every voice starts and stops at silence.
    const float left = float(count - 1 - i) / SampleRate;
    const float edges = std::min({1.0f, t / Edge, left / Edge});
    const float value = std::clamp(v->voice(t, seconds, noise) * edges, -1.0f, 1.0f);
    samples[i] = int16_t(std::lround(value * 32767.0f));
  }
  return samples;
}

}  // namespace placeholders
