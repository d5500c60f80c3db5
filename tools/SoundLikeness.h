// How alike two sounds are to the ear, so that no two effects of the game can be mistaken for
// one another: a print of each sound (its energy in bands a third of an octave wide, over its
// first second in slices of 40 ms) and the cosine between two prints.
#pragma once

#include <cstdint>
#include <vector>

namespace placeholders {

struct SoundPrint {
  std::vector<double> spectrum;  // bands, over the whole sound
  std::vector<double> pattern;   // bands x slices: the spectrum as it changes in time
};

// Of mono samples at SampleRate.
SoundPrint soundPrint(const std::vector<int16_t>& samples);

// 1 for the same print, near 0 for sounds with nothing in common.
double spectrumLikeness(const SoundPrint& a, const SoundPrint& b);
double patternLikeness(const SoundPrint& a, const SoundPrint& b);

// Above this pattern likeness two effects are too alike to tell apart.
constexpr double AlikePattern = 0.8;

}  // namespace placeholders
