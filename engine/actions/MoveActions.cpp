/*
 * Moves a target in a straight line from the position it has at the start, with advance() and
 * update() both ending in the inline steps of FinalSteps.h, so plain and eased runs place it
 * alike.
 */
#include "engine/actions/MoveActions.h"

#include "engine/actions/FinalSteps.h"
#include "engine/scene/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* a = new MoveBy(duration, delta);
  a->setStepKind(StepKind::MoveBy);
  a->autorelease();
  return a;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) _start = target->getPosition();
}

bool MoveBy::advance(double dt) { return advanceFinal(dt); }

void MoveBy::update(float t) { move(t); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* a = new MoveTo(duration, position);
  a->setStepKind(StepKind::MoveTo);
  a->autorelease();
  return a;
}

// Copies the end, not _delta, which is worked out anew for each run.
MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Needs _start, so it follows MoveBy's start: from (10, 0) to (30, 0) gives (20, 0).
  _delta = _end - _start;
}

bool MoveTo::advance(double dt) { return advanceFinal(dt); }

void MoveTo::update(float t) { moveTo(t); }

}  // namespace eng
