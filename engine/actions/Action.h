// Base classes of actions: one running on a target node, stepped by the action manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// The classes whose step the action manager runs without a virtual call. Set only by the
// factories of exactly these classes, so a subclass made elsewhere steps the ordinary way.
enum class StepKind : std::uint8_t {
  Virtual,
  Delay,
  RotateBy,
  RotateTo,
  MoveBy,
  MoveTo,
  RepeatRotateBy,
  RepeatRotateTo,
  RepeatMoveBy,
  RepeatMoveTo,
};

// Float frame times summed over many frames drift by a few nanoseconds; a duration counts as
// elapsed once it is reached within this much.
constexpr double TimeTolerance = 1e-6;

class Action : public Ref {
 public:
  static constexpr int InvalidTag = -1;
  // Actions come from a pool of their own, so the ones a frame steps lie together in the order
  // they were made (see SlabPool). The sanitizer build takes the plain heap, whose quarantine
  // catches a use of an action after its release.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(p, align);
  }
  // An autoreleased copy that has not started.
  virtual Action* clone() const = 0;
  // An autoreleased action undoing this one, or null where there is none.
  virtual Action* reverse() const { return nullptr; }
  // Called when the action starts on a target; restarts an action that ran before.
  virtual void startWithTarget(Node* target);
  virtual void stop();
  virtual bool isDone() const;
  // Advances by the frame time (0 for the step in the frame the action was started in).
  virtual void step(double dt) = 0;
  // step() then isDone() in one call: what the manager and the containers run on every frame.
  // Overridden only where both are known, so it always answers as the pair would.
  virtual bool advance(double dt);
  // Progress 0..1 (for finite actions; eases may pass values slightly outside).
  virtual void update(float t) { (void)t; }
  Node* getTarget() const { return _target; }
  void setTag(int tag) { _tag = tag; }
  int getTag() const { return _tag; }

 protected:
  Action() = default;
  // The fields are ordered to pack: a frame steps thousands of actions, and the fewer cache
  // lines they span the faster it goes.
  int _tag = InvalidTag;
  Node* _target = nullptr;  // not retained: the manager drops actions of removed targets
  // Counts starts, so a container can tell that a callback restarted it in the middle of a step.
  unsigned _runCount = 0;

 private:
  // A stopped action may still be finishing its step (a call in a sequence stopped it); from
  // then on what follows in that step no longer reaches the node.
  friend class ActionManager;
  void forgetTarget() { _target = nullptr; }

 protected:
  void setStepKind(StepKind kind) { _stepKind = kind; }

 private:
  // The manager running this action (its number, 0 for none) and its entry there, so finding
  // it costs no search.
  unsigned _managerEntry = 0;
  std::uint16_t _managerId = 0;
  StepKind _stepKind = StepKind::Virtual;
};

// An action with a duration; zero or negative durations complete on their first step.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return _duration; }
  // Negative and non-finite durations become 0.
  void setDuration(float d);
  double getElapsed() const { return _elapsed; }
  // Time the last step went past the end; a sequence or repeat hands it to what follows.
  virtual double getLeftover() const { return _elapsed - _duration; }
  void startWithTarget(Node* target) override;
  bool isDone() const override { return _stepped && _elapsed + TimeTolerance >= _duration; }
  FiniteTimeAction* clone() const override = 0;

 protected:
  bool _stepped = false;  // first: it fills the end of Action's last word
  float _duration = 0;
  double _elapsed = 0;
};

}  // namespace eng
