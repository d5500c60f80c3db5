/*
 * Moves a node's scale in a straight line from the value it has at the start to an end value.
 * ScaleBy reuses ScaleTo's update() and differs in how the end is found: its startWithTarget()
 * multiplies the starting scale by the factors.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* a = new ScaleTo(duration, scaleX, scaleY);
  a->autorelease();
  return a;
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  _startX = target->getScaleX();
  _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!_target) return;
  // The end is set directly, because start + (end - start) can miss it by a rounding error.
  if (t == 1) {
    _target->setScale(_endX, _endY);
    return;
  }
  _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  auto* a = new ScaleBy(duration, factorX, factorY);
  a->autorelease();
  return a;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _byX, _byY); }

ScaleBy* ScaleBy::reverse() const {
  // A zero factor has no inverse; undoing it keeps the scale it reached.
  return create(_duration, _byX != 0 ? 1 / _byX : 1, _byY != 0 ? 1 / _byY : 1);
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // The base call has to come first, as it reads the starting scale: a start of 1.5 with factor 2
  // ends at 3.
  _endX = _startX * _byX;
  _endY = _startY * _byY;
}

}  // namespace eng
