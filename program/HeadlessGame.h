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
  // Every frame drawn through the real renderer into an offscreen target.
  bool gl = false;
};

// runHeadless's exit code when `gl` is asked for and no offscreen GL context can be made.
inline constexpr int ExitNoGLContext = 3;

// Starts the game, runs the script read from `script` line by line and writes the events to
// `out`. Returns the exit code: 0 all expects held, 1 some failed (or the game did not start),
// 2 a script error, 3 no GL context for `gl`.
int runHeadless(const HeadlessOptions& options, std::istream& script, std::ostream& out);

}  // namespace automation
