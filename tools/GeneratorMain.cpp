/*
 * Turns the command line into one call of the given generator, then prints its warnings to stderr
 * and its counts to stdout. Too few arguments end the run with 2 before the generator is called.
 */
#include "tools/GeneratorMain.h"

#include <cstdio>
#include <string>

namespace placeholders {

int runGenerator(const char* tool, const char* what, Generator generator, int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER PACK_FOLDER [MANIFEST...]\n", tool);
    return 2;
  }
  // With exactly two folders the range is empty, and the generator gets no manifests.
  GenerationReport report = generator(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc));
  // Manifest mistakes are warnings: the game still builds and shows what is missing.
  for (const std::string& w : report.warnings) std::fprintf(stderr, "%s: warning: %s\n", tool, w.c_str());
  std::printf("%s: %d placeholder %s, %d taken from the pack, %d stale removed\n", tool,
              report.written, what, report.fromPack, report.removed);
  if (report.drawn > 0 || !report.painted.empty()) {
    std::string names;
    for (const std::string& name : report.painted) names += (names.empty() ? "" : " ") + name;
    std::printf("%s: %d drawn from SVG, %zu still painted%s%s\n", tool, report.drawn,
                report.painted.size(), names.empty() ? "" : ": ", names.c_str());
  }
  // Warnings alone leave the exit code at 0.
  return report.failed ? 1 : 0;
}

}  // namespace placeholders
