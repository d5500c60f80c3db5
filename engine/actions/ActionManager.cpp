#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/FrameClock.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
struct Running {
  Action* action;            // retained while live
  Node* target;              // identity only; `alive` says whether it still exists
  WeakRef<Node> alive;
  FrameClock::Frame start;   // time counts from this frame
  bool paused;
  bool live;

  bool isFor(const Node* t) const { return live && target == t; }
};
}  // namespace

struct ActionManager::Impl {
  FrameClock ownClock;
  FrameClock* clock;
  // In the order added; entries that end are marked and swept when no step is under way.
  std::vector<Running> running;
  int stepping = 0;
  bool swept = true;

  explicit Impl(FrameClock* c) : clock(c ? c : &ownClock) {}

  void drop(Running& r) {
    if (!r.live) return;
    r.live = false;
    swept = false;
    r.action->release();
  }

  void remove(Running& r) {
    if (!r.live) return;
    r.action->forgetTarget();
    drop(r);
  }

  void sweep() {
    if (swept || stepping > 0) return;
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](const Running& r) { return !r.live; }),
                  running.end());
    swept = true;
  }

  const Running* firstFor(const Node* target) const {
    for (const Running& r : running)
      if (r.isFor(target)) return &r;
    return nullptr;
  }
};

ActionManager::ActionManager(FrameClock* clock) : _impl(new Impl(clock)) {}

ActionManager::~ActionManager() {
  for (Running& r : _impl->running) _impl->drop(r);
  delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    log("ActionManager: an action needs both an action and a target");
    return;
  }
  for (const Running& r : _impl->running) {
    if (r.live && r.action == action) {
      log("ActionManager: the action is already running; it is not added twice");
      return;
    }
  }
  if (const Running* other = _impl->firstFor(target)) paused = other->paused;
  action->retain();
  _impl->running.push_back(
      {action, target, WeakRef<Node>(target), _impl->clock->startFrame(), paused, true});
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  for (Running& r : _impl->running) {
    if (r.live && r.action == action) {
      _impl->remove(r);
      break;
    }
  }
  _impl->sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  for (Running& r : _impl->running) {
    if (r.isFor(target) && r.action->getTag() == tag) {
      _impl->remove(r);
      break;
    }
  }
  _impl->sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  for (Running& r : _impl->running)
    if (r.isFor(target)) _impl->remove(r);
  _impl->sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  for (const Running& r : _impl->running)
    if (r.isFor(target) && r.action->getTag() == tag) return r.action;
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  return std::size_t(std::count_if(_impl->running.begin(), _impl->running.end(),
                                   [target](const Running& r) { return r.isFor(target); }));
}

void ActionManager::pauseTarget(Node* target) {
  for (Running& r : _impl->running)
    if (r.isFor(target)) r.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  const FrameClock::Frame now = _impl->clock->startFrame();
  for (Running& r : _impl->running) {
    if (!r.isFor(target) || !r.paused) continue;
    r.paused = false;
    r.start = std::max(r.start, now);
  }
}

bool ActionManager::isTargetPaused(const Node* target) const {
  const Running* r = _impl->firstFor(target);
  return r && r->paused;
}

void ActionManager::update(float dt) {
  _impl->clock->beginUpdate();
  stepFrame(dt);
  _impl->clock->endUpdate();
}

void ActionManager::stepFrame(float dt) {
  Impl& m = *_impl;
  ++m.stepping;
  // Actions added while stepping wait for the next frame; the vector may grow meanwhile, so
  // entries are reached by index, never held by reference across a step.
  const std::size_t count = m.running.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!m.running[i].live || m.running[i].paused) continue;
    Node* target = m.running[i].alive.get();
    if (!target) {
      m.drop(m.running[i]);  // its node went without a cleanup
      continue;
    }
    // Both stay alive through the step even if a callback removes the node or the action.
    RefPtr<Node> holdTarget(target);
    RefPtr<Action> action(m.running[i].action);
    action->step(m.clock->timeSince(m.running[i].start, dt));
    Running& r = m.running[i];
    if (r.live && r.action == action.get() && action->isDone()) {
      m.drop(r);
      action->stop();
    }
  }
  --m.stepping;
  m.sweep();
}

std::size_t ActionManager::getNumberOfRunningActions() const {
  std::size_t n = 0;
  for (const Running& r : _impl->running) n += r.live ? 1 : 0;
  return n;
}

}  // namespace eng
