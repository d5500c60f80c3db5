// Scaling the target; ScaleBy multiplies the scale the target has when it starts.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), _endX(sx), _endY(sy) {}
  // Where the scale ends. In a ScaleBy these hold the bare factors until startWithTarget() puts
  // the products in their place.
  float _endX, _endY;
  float _startX = 1, _startY = 1;
};

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;
  void startWithTarget(Node* target) override;

 private:
  ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, fx, fy), _byX(fx), _byY(fy) {}
  // Kept apart from _endX and _endY, which each start overwrites: clone() and reverse() need the
  // factors themselves, even after the action has run.
  float _byX, _byY;
};

}  // namespace eng
