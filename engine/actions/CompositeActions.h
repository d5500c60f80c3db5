// Actions made of actions: one after another (Sequence) or all at once (Spawn).
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace eng {

// Runs its actions one after another. Time left over when one ends goes to the next, so a long
// sequence keeps to the frame clock, and actions that take no time run in the frame the action
// before them ends. Null entries are skipped.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  // Sequence::create(a, b, c) and the older Sequence::create(a, b, c, nullptr).
  template <class... Rest>
  static Sequence* create(FiniteTimeAction* first, Rest... rest) {
    return create({first, static_cast<FiniteTimeAction*>(rest)...});
  }

  Sequence* clone() const override;
  Sequence* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  double getLeftover() const override { return _leftover; }
  void step(double dt) override;
  bool advance(double dt) override {
    Sequence::step(dt);
    return Sequence::isDone();
  }
  // Under an ease: runs forward to the given share of the whole duration.
  void update(float t) override;

 private:
  Sequence() : ActionInterval(0) {}
  std::vector<RefPtr<FiniteTimeAction>> _actions;
  std::size_t _current = 0;
  bool _currentStarted = false;
  double _leftover = 0;
};

// Runs its actions together; it ends when the longest ends.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... Rest>
  static Spawn* create(FiniteTimeAction* first, Rest... rest) {
    return create({first, static_cast<FiniteTimeAction*>(rest)...});
  }

  Spawn* clone() const override;
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  void step(double dt) override;
  bool advance(double dt) override {
    Spawn::step(dt);
    return Spawn::isDone();
  }
  void update(float t) override;

 private:
  Spawn() : ActionInterval(0) {}
  std::vector<RefPtr<FiniteTimeAction>> _actions;
  std::vector<bool> _finished;
};

}  // namespace eng
