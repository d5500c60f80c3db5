// Base classes of actions: one running on a target node, stepped by the action manager.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
 public:
  static constexpr int InvalidTag = -1;
  virtual Action* clone() const = 0;
  virtual Action* reverse() const { return nullptr; }
  // Called when the action starts on a target.
  virtual void startWithTarget(Node* target);
  virtual void stop();
  virtual bool isDone() const;
  // Advances by the frame time.
  virtual void step(float dt) = 0;
  // Progress 0..1 (for finite actions).
  virtual void update(float t) { (void)t; }
  Node* getTarget() const { return _target; }
  void setTag(int tag) { _tag = tag; }
  int getTag() const { return _tag; }

 protected:
  Node* _target = nullptr;  // not retained: the manager drops actions of removed targets
  int _tag = InvalidTag;
};

// An action with a duration; zero or negative durations complete on their first step.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return _duration; }
  void setDuration(float d) { _duration = d; }
 protected:
  float _duration = 0;
};

}  // namespace eng
