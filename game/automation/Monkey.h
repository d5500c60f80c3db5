// The random player of `monkey N [S]`: taps, drags, holds, cancels and back-key presses at
// random window points, now and then a trip to the background. Its draws come from a source
// of its own, so the game's own random numbers are the same with or without it.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace automation {

struct MonkeyStep {
  enum class Kind { Tap, Drag, Hold, Cancel, Back, Background };
  Kind kind = Kind::Tap;
  eng::Vec2 from;
  eng::Vec2 to;         // drags
  int holdFrames = 0;   // holds; the time spent in the background
  int pauseFrames = 0;  // the wait after the step
};

class Monkey {
 public:
  explicit Monkey(long seed) : _random(seed) {}
  // The next step in a window of `window` points; the pause is 0 to `maxPauseFrames` frames.
  MonkeyStep next(eng::Size window, int maxPauseFrames);

 private:
  eng::Vec2 point(eng::Size window);
  eng::Random _random;
};

}  // namespace automation
