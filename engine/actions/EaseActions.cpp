/*
 * Bends an inner action's progress through a curve. ActionEase starts and stops the inner action
 * along with itself and passes the bent share to its update(). The subclasses supply the curve,
 * whose result can fall below 0 or rise above 1 on the way.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/base/Log.h"

namespace eng {

namespace ease {

// The customary overshoot constant: the back curves go about 10% past their ends.
constexpr float Overshoot = 1.70158f;

// Lowest at about t = 0.42, where it gives about -0.1.
float backIn(float t) { return t * t * ((Overshoot + 1) * t - Overshoot); }

float backOut(float t) {
  const float u = t - 1;
  // The same curve turned round: backOut(t) = 1 - backIn(1 - t).
  return u * u * ((Overshoot + 1) * u + Overshoot) + 1;
}

float elasticOut(float t, float period) {
  // The formula itself misses 1 at the end: with a period of 0.3 it gives about 1.0005 at t = 1.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // A period of 0 (or less) would divide by zero; fall back to the usual spring.
  const float p = period > 0 ? period : 0.3f;
  constexpr float TwoPi = 6.28318530717958647692f;
  return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * TwoPi / p) + 1;
}

}  // namespace ease

ActionEase::ActionEase(ActionInterval* inner)
    : ActionInterval(inner ? inner->getDuration() : 0), _inner(inner) {}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _inner->startWithTarget(target);
}

void ActionEase::stop() {
  _inner->stop();
  ActionInterval::stop();
}

// Passes exactly 1 at the end, which MoveTo needs to land on its stored end position.
void ActionEase::update(float t) { _inner->update(t >= 1 ? 1 : ease(t)); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
  if (!action) {
    log("EaseBackIn: no action to ease");
    return nullptr;
  }
  auto* a = new EaseBackIn(action);
  a->autorelease();
  return a;
}

// Clones the inner action too, since a shared one would mix the progress of two runs.
EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
  if (!action) {
    log("EaseBackOut: no action to ease");
    return nullptr;
  }
  auto* a = new EaseBackOut(action);
  a->autorelease();
  return a;
}

EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
  if (!action) {
    log("EaseElasticOut: no action to ease");
    return nullptr;
  }
  auto* a = new EaseElasticOut(action, period);
  a->autorelease();
  return a;
}

EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _period); }

}  // namespace eng
