/*
 * Turns the elapsed time of timed actions into the progress given to update().
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace eng {

void ActionInterval::step(double dt) {
  _elapsed += dt;
  _stepped = true;
  update(progress());
}

bool ActionInterval::advance(double dt) {
  return advanceWith(dt, [this](float t) { update(t); });
}

float ActionInterval::progress() const {
  // Within the tolerance the end is exact: 0.9999995 of 1 second gives 1, not the quotient.
  if (isDone() || _duration <= 0) return 1;
  return float(std::clamp(_elapsed / _duration, 0.0, 1.0));
}

DelayTime* DelayTime::create(float duration) {
  auto* a = new DelayTime(duration);
  a->setStepKind(StepKind::Delay);
  a->autorelease();
  return a;
}

DelayTime* DelayTime::clone() const { return create(_duration); }

}  // namespace eng
