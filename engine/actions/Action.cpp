/*
 * Storage and default life cycle of actions: a start sets the target and counts the run, a stop
 * clears the target, and advance() pairs a step with the done test.
 */
#include "engine/actions/Action.h"

#include <cmath>

#include "engine/base/SlabPool.h"

namespace eng {

#ifdef SCHOOLTRIP_ASAN
void* Action::operator new(std::size_t size) { return ::operator new(size); }
void Action::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void* Action::operator new(std::size_t size) { return actionPool().allocate(size); }
void Action::operator delete(void* p, std::size_t size) noexcept {
  actionPool().deallocate(p, size);
}
#endif

void Action::startWithTarget(Node* target) {
  _target = target;
  ++_runCount;
}

void Action::stop() { _target = nullptr; }

bool Action::isDone() const { return true; }

// Out of line, so a call of advance() is not guessed to be this one.
bool Action::advance(double dt) {
  step(dt);
  return isDone();
}

// NaN and infinity also become 0.
void FiniteTimeAction::setDuration(float d) { _duration = std::isfinite(d) && d > 0 ? d : 0; }

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _elapsed = 0;
  // Without this reset a zero duration would count as done before its first step.
  _stepped = false;
}


}  // namespace eng
