#include "engine/effects/AnimationState.h"

#include <algorithm>

namespace eng::detail {

namespace {

// Loop ends fall due within a microsecond, like every timer of the engine.
constexpr double TimeTolerance = 1e-6;

}  // namespace

void AnimationState::set(const AnimationData* animation, bool loop) {
  _queue.clear();
  _held = nullptr;
  _current = Entry{animation, loop, 0, 0, 0, false};
}

void AnimationState::add(const AnimationData* animation, bool loop, float delay) {
  Entry e{animation, loop, std::max(0.0f, delay), 0, 0, false};
  if (!_current.animation) {
    _current = e;
    return;
  }
  _queue.push_back(e);
}

void AnimationState::startNext() {
  if (_current.animation) {
    _held = _current.animation;
    _heldTime = static_cast<float>(std::min<double>(_current.time, _current.animation->duration));
  }
  _current = _queue.front();
  _queue.pop_front();
}

void AnimationState::update(double dt, std::vector<Completion>& completions) {
  double remaining = std::max(0.0, dt);
  // Each pass either uses up the time or moves to the next entry; a zero-length looping
  // animation completes once per update rather than without end.
  for (int guard = 0; guard < 1000 && _current.animation; ++guard) {
    Entry& e = _current;
    if (e.finished) {
      if (_queue.empty()) return;
      startNext();
      continue;
    }
    if (e.delay > 0) {
      double wait = std::min(remaining, e.delay);
      e.delay -= wait;
      remaining -= wait;
      if (e.delay > TimeTolerance) return;
      e.delay = 0;
    }
    _held = nullptr;
    const double duration = e.animation->duration;
    e.time += remaining;
    remaining = 0;
    if (e.time < duration - TimeTolerance) return;
    ++e.loops;
    completions.push_back({e.animation, e.loops});
    const double overflow = std::max(0.0, e.time - duration);
    if (!_queue.empty()) {
      e.time = duration;
      startNext();
      remaining = overflow;
      continue;
    }
    if (!e.loop) {
      e.time = duration;
      e.finished = true;
      return;
    }
    if (duration <= 0) {
      e.time = 0;
      return;
    }
    e.time = overflow;
    remaining = 0;
    if (e.time < duration - TimeTolerance) return;
    // A frame longer than a whole loop: count those loops in the same update.
    e.time = 0;
    remaining = overflow;
  }
}

const AnimationData* AnimationState::poseAnimation() const {
  if (_current.animation && _current.delay > 0) return _held;
  return _current.animation;
}

float AnimationState::poseTime() const {
  if (_current.animation && _current.delay > 0) return _heldTime;
  return static_cast<float>(_current.time);
}

}  // namespace eng::detail
