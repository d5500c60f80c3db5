// The game without a window, driven by a play script: recorded sounds, the null renderer, the
// phone layer's stand-in in its headless form, the native start hook at game time 0.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "engine/base/Math.h"

namespace automation {

struct HeadlessOptions {
  long seed = 1;
  eng::Size windowSize{768, 1024};
  // Empty: the source pack and the build's generated files.
  std::string assetsFolder;
  bool ads = true;
  bool rewardVideo = true;
  // Commands come one at a time from another program: flush and say `done N` after each.
  bool conversation = false;
};

// Starts the game, runs the script read from `script` line by line and writes the events to
// `out`. Returns the exit code: 0 all expects held, 1 some failed (or the game did not start),
// 2 a script error.
int runHeadless(const HeadlessOptions& options, std::istream& script, std::ostream& out);

}  // namespace automation
