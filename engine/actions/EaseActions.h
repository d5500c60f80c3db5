// Eased timing: an action's progress bent by a curve (back-in pulls back before it starts,
// back-out overshoots, elastic-out springs).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

namespace ease {
// Dips about 10% below 0 early on, then runs to 1.
float backIn(float t);
// Overshoots to about 1.1 past the middle and settles at 1.
float backOut(float t);
// Springs past 1 and back, shrinking, with the given period (share of the duration).
float elasticOut(float t, float period);
}  // namespace ease

// Runs an inner action on its own duration with the progress passed through a curve.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return _inner.get(); }

 protected:
  explicit ActionEase(ActionInterval* inner);
  virtual float ease(float t) const = 0;
  RefPtr<ActionInterval> _inner;
};

class EaseBackIn : public ActionEase {
 public:
  // Null (with a log line) without an inner action.
  static EaseBackIn* create(ActionInterval* action);
  EaseBackIn* clone() const override;

 private:
  explicit EaseBackIn(ActionInterval* inner) : ActionEase(inner) {}
  float ease(float t) const override { return ease::backIn(t); }
};

class EaseBackOut : public ActionEase {
 public:
  // Null (with a log line) without an inner action.
  static EaseBackOut* create(ActionInterval* action);
  EaseBackOut* clone() const override;

 private:
  explicit EaseBackOut(ActionInterval* inner) : ActionEase(inner) {}
  float ease(float t) const override { return ease::backOut(t); }
};

class EaseElasticOut : public ActionEase {
 public:
  static constexpr float DefaultPeriod = 0.3f;
  // Null (with a log line) without an inner action.
  static EaseElasticOut* create(ActionInterval* action, float period = DefaultPeriod);
  EaseElasticOut* clone() const override;
  float getPeriod() const { return _period; }

 private:
  EaseElasticOut(ActionInterval* inner, float period) : ActionEase(inner), _period(period) {}
  float ease(float t) const override { return ease::elasticOut(t, _period); }
  float _period;
};

}  // namespace eng
