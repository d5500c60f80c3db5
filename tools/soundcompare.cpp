// soundcompare MANIFEST...: how alike the effects of the sound manifests sound, the most alike
// pairs first; exits 1 when two of them are too alike to tell apart.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/FileBytes.h"
#include "tools/SoundLikeness.h"
#include "tools/SoundManifest.h"

int main(int argc, char** argv) {
  namespace ph = placeholders;
  struct Effect {
    std::string name;
    ph::SoundPrint print;
  };
  std::vector<Effect> effects;
  for (int i = 1; i < argc; ++i) {
    std::string error;
    std::optional<std::string> text = eng::detail::readFileBytes(argv[i], error);
    if (!text) {
      std::fprintf(stderr, "soundcompare: %s: %s\n", argv[i], error.c_str());
      // An unreadable manifest ends the run at once with 2, so a caller can tell it from 1, the
      // verdict that some effects are too alike.
      return 2;
    }
    ph::Problems problems;
    for (const ph::SoundSpec& sound : ph::parseSoundManifest(*text, argv[i], problems)) {
      // Music is left out. Each effect is synthesized and reduced to its print once here, so the
      // pair loop below compares ready prints.
      if (!sound.music) effects.push_back({sound.name, ph::soundPrint(ph::synthesizeSound(sound))});
    }
  }
  struct Pair {
    double pattern, spectrum;
    std::string a, b;
  };
  std::vector<Pair> pairs;
  for (size_t a = 0; a < effects.size(); ++a) {
    // Starting after a takes each pair once and no effect with itself: 4 effects give 6 pairs.
    for (size_t b = a + 1; b < effects.size(); ++b) {
      pairs.push_back({ph::patternLikeness(effects[a].print, effects[b].print),
                       ph::spectrumLikeness(effects[a].print, effects[b].print), effects[a].name,
                       effects[b].name});
    }
  }
  // With the highest pattern likeness first, the pairs over the limit lead the list, and the first
  // 12 rows are the closest ones.
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.pattern > y.pattern; });
  int alike = 0;
  std::printf("%zu effects, %zu pairs; pattern likeness (spectrum likeness):\n", effects.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    const bool tooAlike = pairs[i].pattern > ph::AlikePattern;
    alike += tooAlike;
    if (i < 12 || tooAlike) {
      std::printf("  %.3f (%.3f)  %s ~ %s%s\n", pairs[i].pattern, pairs[i].spectrum, pairs[i].a.c_str(),
                  pairs[i].b.c_str(), tooAlike ? "  TOO ALIKE" : "");
    }
  }
  // Spectrum likeness is reported for information: it adds lines and a maximum to the output but
  // does not touch the count that decides the exit code.
  double topSpectrum = 0;
  for (const Pair& p : pairs) {
    topSpectrum = std::max(topSpectrum, p.spectrum);
    if (p.spectrum > 0.95) std::printf("  spectra alike: %.3f  %s ~ %s\n", p.spectrum, p.a.c_str(), p.b.c_str());
  }
  std::printf("most alike spectra: %.3f; pairs over %.2f: %d\n", topSpectrum, ph::AlikePattern, alike);
  return alike ? 1 : 0;
}
