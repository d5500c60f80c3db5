#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* a = new MoveBy(duration, delta);
  a->autorelease();
  return a;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) _start = target->getPosition();
}

// Inline in both callers: it is most of a frame's step.
[[gnu::always_inline]] inline void MoveBy::move(float t) {
  if (_target) _target->setPosition(_start + _delta * t);
}

bool MoveBy::advance(double dt) {
  return advanceWith(dt, [this](float t) { move(t); });
}

void MoveBy::update(float t) { move(t); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* a = new MoveTo(duration, position);
  a->autorelease();
  return a;
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  _delta = _end - _start;
}

// The end itself rather than start + delta, which can miss it by a rounding step.
[[gnu::always_inline]] inline void MoveTo::moveTo(float t) {
  if (_target) _target->setPosition(t == 1 ? _end : _start + _delta * t);
}

bool MoveTo::advance(double dt) {
  return advanceWith(dt, [this](float t) { moveTo(t); });
}

void MoveTo::update(float t) { moveTo(t); }

}  // namespace eng
