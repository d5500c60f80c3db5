// Runs the actions of every target, in the order they were added.
#pragma once

#include <cstddef>

namespace eng {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  void addAction(Action* action, Node* target, bool paused);  // retains the action
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  // Steps every running action; finished actions are removed. Safe against actions removing
  // their own target or adding/removing actions while stepping.
  void update(float dt);

 private:
  struct Impl;
  Impl* _impl;
};

}  // namespace eng
