// Moving the target in its parent's space.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Math.h"

namespace eng {

// Moves by a displacement from wherever the target is when the move starts.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  bool advance(double dt) override;
  // advance() without the virtual call, for a container that knows the class (FinalSteps.h).
  bool advanceFinal(double dt);

 protected:
  MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}
  void move(float t);
  Vec2 _delta;
  Vec2 _start;
};

// Moves to a position; ends exactly there.
class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  MoveTo* clone() const override;
  MoveBy* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;
  bool advance(double dt) override;
  // advance() without the virtual call, for a container that knows the class (FinalSteps.h).
  bool advanceFinal(double dt);

 private:
  MoveTo(float duration, const Vec2& position) : MoveBy(duration, {}), _end(position) {}
  void moveTo(float t);
  Vec2 _end;
};

}  // namespace eng
