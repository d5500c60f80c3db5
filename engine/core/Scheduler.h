// Per-frame updates and interval timers, keyed by (target, key); actions run first each frame.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Node.h"

namespace eng {

class ActionManager;
class FrameClock;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The start of a frame, before its input is delivered, so that what input handlers start
  // counts from this frame exactly like what the frame's callbacks start. Without it, update()
  // begins each frame and work started between two updates counts from the next update.
  void beginFrame();

  // One frame: the action manager first, then update() of scheduleUpdate targets, then
  // interval timers, each group in the order it was scheduled. Safe against (un)scheduling and
  // node removal from inside any callback. Steady frames allocate nothing.
  void update(float dt);

  // A timer started in frame N first fires in the first frame by which `delay` (or, without a
  // delay, `interval`) has elapsed since frame N; interval 0 fires every frame from the next
  // one. `repeat` counts the runs after the first (RepeatEndless: endless); then it ends.
  // Re-scheduling an existing (target, key) only changes its interval, repeat and delay.
  void schedule(const ScheduleCallback& cb, Node* target, float interval, unsigned repeat,
                float delay, bool paused, std::string_view key);
  // An unscheduled timer never fires again, even when that happens inside a callback.
  void unschedule(std::string_view key, Node* target);
  bool isScheduled(std::string_view key, const Node* target) const;
  // Interval timers not yet ended (the frame-cost report).
  std::size_t getTimerCount() const;
  // target->update(dt) every frame from the next one.
  void scheduleUpdate(Node* target, bool paused);
  void unscheduleUpdate(Node* target);
  // Timers and the per-frame update of the target (its actions stay).
  void unscheduleAllForTarget(Node* target);
  // `paused` of schedule/scheduleUpdate applies to a target with nothing scheduled yet.
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  ActionManager& getActionManager();
  const FrameClock& getFrameClock() const;

 private:
  struct Impl;
  Impl* _impl;
};

}  // namespace eng
