/*
 * Passes a frame's time on to child actions, in turn or side by side. create() drops nulls and
 * sets the duration from the children; startWithTarget() resets the progress, step() advances the
 * children and stops each as it ends, and stop() ends those still running. Under an ease, update()
 * turns the given share into a time step, so both ways of driving go through step().
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<RefPtr<FiniteTimeAction>> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<RefPtr<FiniteTimeAction>> out;
  for (FiniteTimeAction* a : actions)
    if (a) out.emplace_back(a);
  return out;
}

std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
  std::vector<FiniteTimeAction*> out;
  for (const auto& a : actions) out.push_back(a->clone());
  return out;
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* s = new Sequence();
  s->autorelease();
  s->_actions = withoutNulls(actions);
  double total = 0;
  for (const auto& a : s->_actions) total += a->getDuration();
  s->setDuration(float(total));
  return s;
}

Sequence* Sequence::clone() const { return create(clones(_actions)); }

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
    auto* r = dynamic_cast<FiniteTimeAction*>((*it)->reverse());
    // A child without a reverse, such as MoveTo, leaves the whole sequence without one.
    if (!r) return nullptr;
    reversed.push_back(r);
  }
  return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The first child is started by step(), not here, so each child reads the target as the one
  // before left it.
  _current = 0;
  _currentStarted = false;
  _leftover = 0;
}

void Sequence::stop() {
  if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
  _currentStarted = false;
  ActionInterval::stop();
}

// _stepped keeps an empty sequence from counting as done before its first step.
bool Sequence::isDone() const { return _stepped && _current >= _actions.size(); }

void Sequence::step(double dt) {
  _elapsed += dt;
  _stepped = true;
  const unsigned run = _runCount;
  double remaining = dt;
  while (_current < _actions.size()) {
    // Held here: a callback may stop or drop this sequence while the child runs.
    RefPtr<FiniteTimeAction> action = _actions[_current];
    if (!_currentStarted) {
      action->startWithTarget(_target);
      _currentStarted = true;
    }
    const bool done = action->advance(remaining);
    if (run != _runCount) return;  // restarted from inside the step
    if (!done) return;
    // With children of 0.25 s and 1 s, a first step of 0.4 ends the first and hands 0.15 to the
    // second in the same call.
    remaining = action->getLeftover();
    action->stop();
    _currentStarted = false;
    ++_current;
  }
  // Time past the last child's end, for an enclosing sequence or repeat to pass on.
  _leftover = remaining;
}

void Sequence::update(float t) {
  // For a duration of 2 with 1 elapsed, t = 0.75 steps by 0.5. A curve that turns back gives a
  // negative value and is ignored, as children only run forward; the first call steps even by 0,
  // so that the first child starts.
  const double ahead = double(t) * _duration - _elapsed;
  if (ahead > 0 || !_stepped) step(std::max(ahead, 0.0));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* s = new Spawn();
  s->autorelease();
  s->_actions = withoutNulls(actions);
  float longest = 0;
  for (const auto& a : s->_actions) longest = std::max(longest, a->getDuration());
  s->setDuration(longest);
  return s;
}

Spawn* Spawn::clone() const { return create(clones(_actions)); }

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (const auto& a : _actions) {
    auto* r = dynamic_cast<FiniteTimeAction*>(a->reverse());
    if (!r) return nullptr;
    reversed.push_back(r);
  }
  return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _finished.assign(_actions.size(), false);
  for (const auto& a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
  // Finished children were already stopped by step(), and _finished is still empty if the spawn
  // was never started.
  for (std::size_t i = 0; i < _actions.size() && i < _finished.size(); ++i)
    if (!_finished[i]) _actions[i]->stop();
  _finished.assign(_actions.size(), true);
  ActionInterval::stop();
}

bool Spawn::isDone() const {
  return _stepped && std::find(_finished.begin(), _finished.end(), false) == _finished.end();
}

void Spawn::step(double dt) {
  _elapsed += dt;
  _stepped = true;
  const unsigned run = _runCount;
  for (std::size_t i = 0; i < _actions.size(); ++i) {
    if (_finished[i]) continue;
    RefPtr<FiniteTimeAction> action = _actions[i];
    const bool done = action->advance(dt);
    if (run != _runCount) return;
    if (!done) continue;
    // Marked before stop(), so that stopping the spawn from inside that call does not stop this
    // child twice.
    _finished[i] = true;
    action->stop();
  }
}

void Spawn::update(float t) {
  const double ahead = double(t) * _duration - _elapsed;
  if (ahead > 0 || !_stepped) step(std::max(ahead, 0.0));
}

}  // namespace eng
