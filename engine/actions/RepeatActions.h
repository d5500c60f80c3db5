// Running one action again and again: a number of times, or for as long as the target lives.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Runs the action `times` times; 0 times completes at once without running it.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  Repeat* clone() const override;
  Repeat* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  double getLeftover() const override { return _leftover; }
  void step(double dt) override;
  bool advance(double dt) override {
    Repeat::step(dt);
    return Repeat::isDone();
  }
  // Under an ease: runs forward to the given share of the whole duration.
  void update(float t) override;

 private:
  Repeat(FiniteTimeAction* action, unsigned times);
  RefPtr<FiniteTimeAction> _action;
  unsigned _times;
  unsigned _done = 0;
  bool _innerRunning = false;
  double _leftover = 0;
};

// Runs the action over and over; it never completes, only stops with its target. An action
// that takes no time runs once per frame.
class RepeatForever : public ActionInterval {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(double dt) override { RepeatForever::advance(dt); }
  bool advance(double dt) override;

 protected:
  explicit RepeatForever(FiniteTimeAction* action);
  // The rest of a step in which the action came to its end: it runs again from the start.
  void runAgain(unsigned run, bool takesTime);
  RefPtr<FiniteTimeAction> _action;
};

// A RepeatForever of an action whose class is exactly T, with T's step compiled into its own:
// one call a frame where there would be two. create() makes these for the turns and moves.
template <class T>
class RepeatForeverOf final : public RepeatForever {
 public:
  explicit RepeatForeverOf(T* action, StepKind kind) : RepeatForever(action) { setStepKind(kind); }
  bool advance(double dt) override;
  // advance() without the virtual call (FinalSteps.h).
  bool advanceFinal(double dt);
};

namespace detail {
// Below this an inner action is treated as taking no time, so one frame never loops for long.
constexpr double ShortestLoop = TimeTolerance;
}  // namespace detail

}  // namespace eng
