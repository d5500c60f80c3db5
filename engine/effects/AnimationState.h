// One animation track: the playing animation, the queue behind it, and its completions.
#pragma once

#include <deque>
#include <vector>

#include "engine/effects/SkeletonData.h"

namespace eng::detail {

class AnimationState {
 public:
  struct Completion {
    const AnimationData* animation;
    int loopCount;  // loops of that animation completed so far, from 1
  };

  // Replaces whatever plays and drops the queue.
  void set(const AnimationData* animation, bool loop);
  // Plays after the current one ends (a looping one at the end of its current loop), then
  // waits `delay` seconds more; plays at once (after the delay) when the track is idle.
  void add(const AnimationData* animation, bool loop, float delay);
  // Advances by dt and appends every loop end reached, in order.
  void update(double dt, std::vector<Completion>& completions);

  // What the pose shows: the animation and the time within it (null: the setup pose).
  const AnimationData* poseAnimation() const;
  float poseTime() const;
  // The animation that plays or waits to play; null when the track is idle.
  const AnimationData* current() const { return _current.animation; }
  std::size_t queued() const { return _queue.size(); }

 private:
  struct Entry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    double delay = 0;  // still to wait before it starts
    double time = 0;   // within the current loop
    int loops = 0;
    bool finished = false;  // a non-looping one that reached its end
  };

  void startNext();

  Entry _current;
  std::deque<Entry> _queue;
  // The pose held while the next animation waits out its delay.
  const AnimationData* _held = nullptr;
  float _heldTime = 0;
};

}  // namespace eng::detail
