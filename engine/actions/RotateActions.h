// Turning the target, in degrees (positive turns clockwise on screen).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Turns to an angle the short way round.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  static RotateTo* create(float duration, float degreesX, float degreesY);
  RotateTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  bool advance(double dt) override;
  // advance() without the virtual call, for a container that knows the class (FinalSteps.h).
  bool advanceFinal(double dt);

 private:
  RotateTo(float duration, float dx, float dy) : ActionInterval(duration), _endX(dx), _endY(dy) {}
  void turn(float t);
  float _endX, _endY;
  float _startX = 0, _startY = 0;
  float _diffX = 0, _diffY = 0;
};

// Turns by an angle from where the target stands; several whole turns are kept.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  static RotateBy* create(float duration, float degreesX, float degreesY);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  bool advance(double dt) override;
  // advance() without the virtual call, for a container that knows the class (FinalSteps.h).
  bool advanceFinal(double dt);

 private:
  RotateBy(float duration, float dx, float dy) : ActionInterval(duration), _byX(dx), _byY(dy) {}
  void turn(float t);
  float _byX, _byY;
  float _startX = 0, _startY = 0;
};

}  // namespace eng
