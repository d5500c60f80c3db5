// Actions that happen at once, in the step they start in: calls, removal, showing, hiding.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
 public:
  // Runs update(1) once; the whole frame time is left over for what follows.
  void step(double dt) override;
  ActionInstant* clone() const override = 0;

 protected:
  ActionInstant() = default;
};

// Calls a function; the function may remove the target or stop or start actions.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> func);
  CallFunc* clone() const override;
  CallFunc* reverse() const override { return clone(); }
  void update(float t) override;

 private:
  explicit CallFunc(std::function<void()> func) : _func(std::move(func)) {}
  std::function<void()> _func;
};

// Removes the target from its parent; with cleanup its actions and timers stop too.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  RemoveSelf* clone() const override;
  void update(float t) override;

 private:
  explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
  bool _cleanup;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  Show* clone() const override { return create(); }
  ActionInstant* reverse() const override;
  void update(float t) override;

 private:
  Show() = default;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  Hide* clone() const override { return create(); }
  ActionInstant* reverse() const override;
  void update(float t) override;

 private:
  Hide() = default;
};

}  // namespace eng
