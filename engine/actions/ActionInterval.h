// Actions that take time: progress is elapsed / duration; and the plain wait.
#pragma once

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
  // The progress of the current elapsed time, 1 once done.
  float progress() const;
};

// Waits; a sequence uses it to space out what follows.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override { return clone(); }

 private:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace eng
