#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// The turn from `from` to `to` in (-180, 180].
float shortTurn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Inline: it is most of a turn's step.
[[gnu::always_inline]] inline void applyRotation(Node* target, float x, float y) {
  if (x == y) {
    target->setRotation(x);
    return;
  }
  target->setRotationSkewX(x);
  target->setRotationSkewY(y);
}
}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
  return create(duration, degrees, degrees);
}

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
  auto* a = new RotateTo(duration, degreesX, degreesY);
  a->autorelease();
  return a;
}

RotateTo* RotateTo::clone() const { return create(_duration, _endX, _endY); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  _startX = target->getRotationSkewX();
  _startY = target->getRotationSkewY();
  _diffX = shortTurn(_startX, _endX);
  _diffY = shortTurn(_startY, _endY);
}

// Inline in both callers: it is most of a frame's step.
[[gnu::always_inline]] inline void RotateTo::turn(float t) {
  if (_target) applyRotation(_target, _startX + _diffX * t, _startY + _diffY * t);
}

bool RotateTo::advance(double dt) {
  return advanceWith(dt, [this](float t) { turn(t); });
}

void RotateTo::update(float t) { turn(t); }

RotateBy* RotateBy::create(float duration, float degrees) {
  return create(duration, degrees, degrees);
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
  auto* a = new RotateBy(duration, degreesX, degreesY);
  a->autorelease();
  return a;
}

RotateBy* RotateBy::clone() const { return create(_duration, _byX, _byY); }

RotateBy* RotateBy::reverse() const { return create(_duration, -_byX, -_byY); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  _startX = target->getRotationSkewX();
  _startY = target->getRotationSkewY();
}

[[gnu::always_inline]] inline void RotateBy::turn(float t) {
  if (_target) applyRotation(_target, _startX + _byX * t, _startY + _byY * t);
}

bool RotateBy::advance(double dt) {
  return advanceWith(dt, [this](float t) { turn(t); });
}

void RotateBy::update(float t) { turn(t); }

}  // namespace eng
