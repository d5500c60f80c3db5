// Runs the actions of every target, in the order they were added.
#pragma once

#include <cstddef>

namespace eng {

class Action;
class FrameClock;
class Node;

class ActionManager {
 public:
  // With a clock, the frames are the clock's (the scheduler's); without, each update is a frame.
  explicit ActionManager(FrameClock* clock = nullptr);
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Retains the action and starts it on the target. `paused` applies when the target has no
  // running actions yet; otherwise the action joins the target's current state.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  // Every target's together (the frame-cost report).
  std::size_t getNumberOfRunningActions() const;
  // Paused actions take no time; after resuming they count from the frame of the resume.
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;
  // Steps every running action; finished actions are removed. Safe against actions removing
  // their own target or adding/removing actions while stepping.
  void update(float dt);
  // The step of update() inside a frame the clock has already begun (the scheduler's).
  void stepFrame(float dt);
  // Every manager ends the actions of a node being destroyed, so none has to ask on every step
  // whether its targets still exist.
  static void nodeDestroyed(Node* node);

 private:
  struct Impl;
  Impl* _impl;
};

}  // namespace eng
