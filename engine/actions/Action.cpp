#include "engine/actions/Action.h"

#include <cmath>

namespace eng {

void Action::startWithTarget(Node* target) {
  _target = target;
  ++_runCount;
}

void Action::stop() { _target = nullptr; }

bool Action::isDone() const { return true; }

void FiniteTimeAction::setDuration(float d) { _duration = std::isfinite(d) && d > 0 ? d : 0; }

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  _elapsed = 0;
  _stepped = false;
}


}  // namespace eng
