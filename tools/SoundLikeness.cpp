/*
 * Reduces a sound to two unit-length vectors and compares sounds by their dot product. Overlapping
 * windowed frames go through the FFT, and the power of each bin is added to its frequency band,
 * once for the whole sound and once per time slice. Both sums are then scaled to loudness, which
 * `cosine` relies on.
 */
#include "tools/SoundLikeness.h"

#include <cmath>
#include <complex>

#include "tools/ToneSynth.h"

namespace placeholders {

namespace {

constexpr int Frame = 512;  // 23 ms at 22 kHz
constexpr int Hop = Frame / 2;
constexpr double LowestBand = 80, BandStep = 1.26;  // a third of an octave
constexpr int Bands = 21;                             // 80 Hz to about 10 kHz
constexpr double SliceSeconds = 0.04;
constexpr int Slices = 25;  // the first second: effects are short, and their start tells most

// In-place radix-2 transform: the size must be a power of two. The first loop puts the samples in
// bit-reversed order, counting `j` up from the top bit: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
void fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j keeps a pair from being swapped back.
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
      }
    }
  }
}

// 1000 Hz gives log(12.5) / log(1.26), about 10.9, so band 10. The lower limit is tested first
// because truncation towards zero would put 70 Hz (about -0.6) into band 0.
int bandOf(double frequency) {
  if (frequency < LowestBand) return -1;
  const int band = int(std::log(frequency / LowestBand) / std::log(BandStep));
  return band < Bands ? band : -1;
}

// Loudness grows about as the fourth root of power; normalised to length 1.
std::vector<double> loudness(std::vector<double> power) {
  double norm = 0;
  for (double& p : power) {
    p = std::sqrt(std::sqrt(p));
    norm += p * p;
  }
  // Silence stays all zeros instead of dividing by zero, so its likeness to any sound is 0.
  if (norm > 0) {
    for (double& p : power) p /= std::sqrt(norm);
  }
  return power;
}

double cosine(const std::vector<double>& a, const std::vector<double>& b) {
  double dot = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) dot += a[i] * b[i];
  return dot;
}

}  // namespace

SoundPrint soundPrint(const std::vector<int16_t>& samples) {
  std::vector<double> spectrum(Bands, 0.0), pattern(size_t(Bands) * Slices, 0.0);
  std::vector<std::complex<double>> frame(Frame);
  for (size_t start = 0; start + Hop < samples.size() + Hop; start += Hop) {
    for (int i = 0; i < Frame; ++i) {
      const double window = 0.5 - 0.5 * std::cos(2 * M_PI * i / Frame);
      const size_t at = start + size_t(i);
      frame[size_t(i)] = at < samples.size() ? window * samples[at] / 32768.0 : 0.0;
    }
    fft(frame);
    // A frame belongs to the slice its middle falls in: at 22 kHz, start 768 has its middle near
    // 46 ms, slice 1.
    const int slice = int((double(start) + Frame / 2.0) / SampleRate / SliceSeconds);
    // Bin 0 is the constant offset, and the upper half mirrors the lower for real input.
    for (int bin = 1; bin < Frame / 2; ++bin) {
      const int band = bandOf(double(bin) * SampleRate / Frame);
      if (band < 0) continue;
      const double power = std::norm(frame[size_t(bin)]);
      spectrum[size_t(band)] += power;
      if (slice < Slices) pattern[size_t(band) * Slices + size_t(slice)] += power;
    }
  }
  return {loudness(std::move(spectrum)), loudness(std::move(pattern))};
}

double spectrumLikeness(const SoundPrint& a, const SoundPrint& b) { return cosine(a.spectrum, b.spectrum); }
double patternLikeness(const SoundPrint& a, const SoundPrint& b) { return cosine(a.pattern, b.pattern); }

}  // namespace placeholders
