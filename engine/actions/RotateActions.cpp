/*
 * Turns a node's two rotation skew angles over a duration, either to given angles or by given
 * amounts. Each create() tags the action with its step kind and autoreleases it. startWithTarget()
 * has to run before the steps, since it records the angles the turn is measured from; advance()
 * and update() then hand over to advanceFinal() and turn().
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/actions/FinalSteps.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// The turn from `from` to `to` in (-180, 180].
float shortTurn(float from, float to) {
  // fmod leaves a value between -360 and 360 with the sign of the difference, so one correction is
  // enough: from 350 to 10 gives -340, then 20. A half turn either way comes out as 180.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
  return create(duration, degrees, degrees);
}

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
  auto* a = new RotateTo(duration, degreesX, degreesY);
  a->setStepKind(StepKind::RotateTo);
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

bool RotateTo::advance(double dt) { return advanceFinal(dt); }

void RotateTo::update(float t) { turn(t); }

RotateBy* RotateBy::create(float duration, float degrees) {
  return create(duration, degrees, degrees);
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
  auto* a = new RotateBy(duration, degreesX, degreesY);
  a->setStepKind(StepKind::RotateBy);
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

bool RotateBy::advance(double dt) { return advanceFinal(dt); }

void RotateBy::update(float t) { turn(t); }

}  // namespace eng
