/*
 * Runs one action over and over, a set number of times or without end. When a pass of an action
 * that takes time ends, its leftover is read, the action is stopped and started again, and the
 * leftover goes into the new pass, so the loop keeps to the frame clock. Repeat does this in
 * step(), RepeatForever in advance() and runAgain(). For plain turns and moves
 * RepeatForever::create() picks a subclass that steps the action without a virtual call.
 */
#include "engine/actions/RepeatActions.h"

#include <algorithm>

#include <typeinfo>

#include "engine/actions/FinalSteps.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

using detail::ShortestLoop;

// Without an action _times is 0, so step() and stop() never reach the null _action and the repeat
// is done at its first step.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action ? float(double(action->getDuration()) * times) : 0),
      _action(action),
      _times(action ? times : 0) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) log("Repeat: no action to repeat");
  auto* a = new Repeat(action, times);
  a->autorelease();
  return a;
}

Repeat* Repeat::clone() const {
  return create(_action ? _action->clone() : nullptr, _times);
}

Repeat* Repeat::reverse() const {
  auto* r = _action ? dynamic_cast<FiniteTimeAction*>(_action->reverse()) : nullptr;
  return r ? create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _done = 0;
  _leftover = 0;
  _innerRunning = false;
}

void Repeat::stop() {
  if (_innerRunning) _action->stop();
  _innerRunning = false;
  ActionInterval::stop();
}

bool Repeat::isDone() const { return _stepped && _done >= _times; }

void Repeat::step(double dt) {
  _elapsed += dt;
  _stepped = true;
  const unsigned run = _runCount;
  double remaining = dt;
  while (_done < _times) {
    if (!_innerRunning) {
      // Started anew for each pass, so a MoveBy goes on from where the last pass ended.
      _action->startWithTarget(_target);
      _innerRunning = true;
    }
    const bool done = _action->advance(remaining);
    // Restarted from inside the action: _done and _innerRunning now belong to the new run.
    if (run != _runCount) return;
    if (!done) return;
    remaining = _action->getLeftover();
    _action->stop();
    _innerRunning = false;
    ++_done;
  }
  _leftover = remaining;
}

void Repeat::update(float t) {
  const double ahead = double(t) * _duration - _elapsed;
  if (ahead > 0 || !_stepped) step(std::max(ahead, 0.0));
}

RepeatForever::RepeatForever(FiniteTimeAction* action)
    : ActionInterval(action ? action->getDuration() : 0), _action(action) {}

namespace {
template <class T>
RepeatForever* repeatOf(FiniteTimeAction* action, StepKind kind) {
  return new RepeatForeverOf<T>(static_cast<T*>(action), kind);
}
}  // namespace

auto RepeatForever::create(FiniteTimeAction* action) -> RepeatForever* {
  RepeatForever* a;
  if (!action) {
    log("RepeatForever: no action to repeat");
    a = new RepeatForever(action);
  } else {
    // The exact class is needed, not a base: a MoveTo taken as a MoveBy would step through move()
    // and lose its exact end, and repeatOf() casts without a check.
    const std::type_info& type = typeid(*action);
    a = type == typeid(RotateBy)   ? repeatOf<RotateBy>(action, StepKind::RepeatRotateBy)
        : type == typeid(RotateTo) ? repeatOf<RotateTo>(action, StepKind::RepeatRotateTo)
        : type == typeid(MoveBy)   ? repeatOf<MoveBy>(action, StepKind::RepeatMoveBy)
        : type == typeid(MoveTo)   ? repeatOf<MoveTo>(action, StepKind::RepeatMoveTo)
                                   : new RepeatForever(action);
  }
  a->autorelease();
  return a;
}

auto RepeatForever::clone() const -> RepeatForever* {
  return create(_action ? _action->clone() : nullptr);
}

auto RepeatForever::reverse() const -> RepeatForever* {
  auto* r = _action ? dynamic_cast<FiniteTimeAction*>(_action->reverse()) : nullptr;
  return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Started here, not in the first step as in Repeat, since advance() expects a running action.
  if (_action) _action->startWithTarget(target);
}

void RepeatForever::stop() {
  if (_action) _action->stop();
  ActionInterval::stop();
}

bool RepeatForever::advance(double dt) {
  _elapsed += dt;
  _stepped = true;
  FiniteTimeAction* action = _action.get();
  if (!action) return false;
  const unsigned run = _runCount;
  const bool takesTime = action->getDuration() > ShortestLoop;
  // Most frames end inside the action's run.
  if (action->advance(dt) && run == _runCount) runAgain(run, takesTime);
  return false;
}

template <class T>
bool RepeatForeverOf<T>::advance(double dt) {
  return advanceFinal(dt);
}

// advance() is defined only in this .cpp, so each class that create() picks needs its line here.
template class RepeatForeverOf<RotateBy>;
template class RepeatForeverOf<RotateTo>;
template class RepeatForeverOf<MoveBy>;
template class RepeatForeverOf<MoveTo>;

void RepeatForever::runAgain(unsigned run, bool takesTime) {
  // With an action of 0.25 s, a first step of 0.6 ends two passes and leaves the third 0.1 s in.
  for (;;) {
    const double remaining = _action->getLeftover();
    _action->stop();
    _action->startWithTarget(_target);
    // An action that takes no time would end at once on each advance() and never leave this loop,
    // so it gets one run per step.
    if (!takesTime) return;
    const bool done = _action->advance(remaining);
    if (run != _runCount || !done) return;
  }
}

}  // namespace eng
