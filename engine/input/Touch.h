// One finger (or the mouse, id 0) in window points: where it is, was, and went down.
#pragma once

#include "engine/base/Math.h"

namespace eng {

class Touch {
 public:
  int getId() const { return _id; }
  Vec2 getLocation() const { return _location; }
  Vec2 getPreviousLocation() const { return _previous; }
  Vec2 getStartLocation() const { return _start; }
  Vec2 getDelta() const { return _location - _previous; }

  // A new touch: all three locations at the point.
  void start(int id, Vec2 point) { _id = id; _location = _previous = _start = point; }
  void moveTo(Vec2 point) { _previous = _location; _location = point; }

 private:
  int _id = 0;
  Vec2 _location;
  Vec2 _previous;
  Vec2 _start;
};

}  // namespace eng
