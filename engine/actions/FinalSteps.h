// The steps of the turns and moves, inline, for their own advance() and for the containers that
// know their class (RepeatForeverOf): the body of most of a frame's steps.
#pragma once

#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/scene/Node.h"

namespace eng {

namespace detail {
inline void applyRotation(Node* target, float x, float y) {
  if (x == y) {
    target->setRotation(x);
    return;
  }
  target->setRotationSkewX(x);
  target->setRotationSkewY(y);
}
}  // namespace detail

inline void RotateTo::turn(float t) {
  if (_target) detail::applyRotation(_target, _startX + _diffX * t, _startY + _diffY * t);
}

inline bool RotateTo::advanceFinal(double dt) {
  return advanceWith<false>(dt, [this](float t) { turn(t); });
}

inline void RotateBy::turn(float t) {
  if (_target) detail::applyRotation(_target, _startX + _byX * t, _startY + _byY * t);
}

inline bool RotateBy::advanceFinal(double dt) {
  return advanceWith<false>(dt, [this](float t) { turn(t); });
}

inline void MoveBy::move(float t) {
  if (_target) _target->setPosition(_start + _delta * t);
}

inline bool MoveBy::advanceFinal(double dt) {
  return advanceWith<false>(dt, [this](float t) { move(t); });
}

// The end itself rather than start + delta, which can miss it by a rounding step.
inline void MoveTo::moveTo(float t) {
  if (_target) _target->setPosition(t == 1 ? _end : _start + _delta * t);
}

inline bool MoveTo::advanceFinal(double dt) {
  return advanceWith<false>(dt, [this](float t) { moveTo(t); });
}

// As RepeatForever::advance, with the action's class known.
template <class T>
inline bool RepeatForeverOf<T>::advanceFinal(double dt) {
  _elapsed += dt;
  _stepped = true;
  T* action = static_cast<T*>(_action.get());
  // T's step runs no game code: nothing restarts this loop or changes the action meanwhile.
  if (action->advanceFinal(dt)) runAgain(_runCount, action->getDuration() > detail::ShortestLoop);
  return false;
}

}  // namespace eng
