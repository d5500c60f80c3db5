// Per-frame updates and interval timers, keyed by (target, key); actions run first each frame.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

class ActionManager;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  // One frame: the action manager first, then update() of scheduleUpdate targets, then
  // interval timers, each group in the order it was scheduled. Safe against (un)scheduling and
  // node removal from inside any callback.
  void update(float dt);

  // Re-scheduling an existing (target, key) only changes its interval, repeat and delay.
  void schedule(const ScheduleCallback& cb, Node* target, float interval, unsigned repeat,
                float delay, bool paused, const std::string& key);
  void unschedule(const std::string& key, Node* target);
  bool isScheduled(const std::string& key, const Node* target) const;
  void scheduleUpdate(Node* target, bool paused);
  void unscheduleUpdate(Node* target);
  void unscheduleAllForTarget(Node* target);
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  ActionManager& getActionManager();

 private:
  struct Impl;
  Impl* _impl;
};

}  // namespace eng
