// Actions that take time: progress is elapsed / duration; and the plain wait.
#pragma once

#include <algorithm>

#include "engine/actions/Action.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
 public:
  // Adds the frame time and calls update with the progress (exactly 1 on the last step).
  void step(double dt) override;
  // The step above with the plain done test. Every subclass that overrides step or isDone
  // overrides this too.
  bool advance(double dt) override;
  ActionInterval* clone() const override = 0;

 protected:
  explicit ActionInterval(float duration) { setDuration(duration); }
  // advance() with the update given: a class whose own update is final passes it, so the step
  // of a frame costs one call where it would cost two.
  // `RunsGameCode` false promises that the update runs none, so it cannot restart the action.
  template <bool RunsGameCode = true, class Update>
  bool advanceWith(double dt, Update&& update) {
    _elapsed += dt;
    _stepped = true;
    const bool done = _elapsed + TimeTolerance >= _duration;
    update(done || _duration <= 0 ? 1 : float(std::clamp(_elapsed / _duration, 0.0, 1.0)));
    // Asked again: an update that runs game code may have restarted the action.
    if constexpr (RunsGameCode) return FiniteTimeAction::isDone();
    return done;
  }
  // The progress of the current elapsed time, 1 once done.
  float progress() const;
};

// Waits; a sequence uses it to space out what follows.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override { return clone(); }
  bool advance(double dt) override {
    return advanceWith<false>(dt, [](float) {});
  }

 private:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace eng
