// The two build steps as functions: manifests in, placeholder files out, with a report that the
// command-line front ends print.
#pragma once

#include <string>
#include <vector>

namespace placeholders {

struct GenerationReport {
  int written = 0;   // placeholder files made
  int drawn = 0;     // of those, drawn from an SVG drawing (the rest painted)
  std::vector<std::string> painted;  // names of the pictures with no drawing yet
  int fromPack = 0;  // names the pack already holds a real file for
  int removed = 0;   // files left by an earlier run that are no longer wanted
  bool failed = false;
  std::vector<std::string> warnings;
};

// Paints every picture of the art manifests that `pack` has no file for into `out`.
GenerationReport generateArt(const std::string& out, const std::string& pack,
                             std::vector<std::string> manifests);
// Synthesizes every sound of the sound manifests whose stem has no real sound in `pack`.
GenerationReport generateSounds(const std::string& out, const std::string& pack,
                                std::vector<std::string> manifests);

}  // namespace placeholders
