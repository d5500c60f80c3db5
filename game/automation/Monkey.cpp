#include "game/automation/Monkey.h"

namespace automation {

namespace {

// How often each kind of step comes, out of the sum of the weights.
struct StepWeight {
  MonkeyStep::Kind kind;
  int weight;
};
constexpr StepWeight Weights[] = {
    {MonkeyStep::Kind::Tap, 45},    {MonkeyStep::Kind::Drag, 22},
    {MonkeyStep::Kind::Hold, 14},   {MonkeyStep::Kind::Cancel, 8},
    {MonkeyStep::Kind::Back, 8},    {MonkeyStep::Kind::Background, 3},
};

constexpr int totalWeight() {
  int sum = 0;
  for (const StepWeight& w : Weights) sum += w.weight;
  return sum;
}

// Holds last long enough to lift a tool (the press-and-hold timer is 0.1 s); backgrounds are short.
constexpr int MaxHoldFrames = 60;
constexpr int MaxBackgroundFrames = 30;

}  // namespace

eng::Vec2 Monkey::point(eng::Size window) {
  float x = _random.randomFloat(0, window.width);
  float y = _random.randomFloat(0, window.height);
  return {x, y};
}

MonkeyStep Monkey::next(eng::Size window, int maxPauseFrames) {
  MonkeyStep step;
  int draw = _random.randomInt(0, totalWeight() - 1);
  for (const StepWeight& w : Weights) {
    if (draw < w.weight) {
      step.kind = w.kind;
      break;
    }
    draw -= w.weight;
  }
  step.from = point(window);
  step.to = step.from;
  switch (step.kind) {
    case MonkeyStep::Kind::Drag:
      step.to = point(window);
      break;
    case MonkeyStep::Kind::Hold:
      step.holdFrames = _random.randomInt(1, MaxHoldFrames);
      break;
    case MonkeyStep::Kind::Background:
      step.holdFrames = _random.randomInt(1, MaxBackgroundFrames);
      break;
    default:
      break;
  }
  step.pauseFrames = _random.randomInt(0, maxPauseFrames);
  return step;
}

}  // namespace automation
