#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/FrameClock.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
struct Timer {
  ScheduleCallback callback;
  Node* target = nullptr;  // identity only (may be null for a timer of no node); `alive` says it exists
  WeakRef<Node> alive;
  std::string key;
  float interval = 0;
  unsigned repeat = 0;
  float delay = 0;
  FrameClock::Frame start{};
  bool paused = false;
  bool live = true;
  bool waitingForDelay = false;
  unsigned runs = 0;
  double elapsed = 0;    // towards the next run; what is past it carries over
  double sinceLast = 0;  // handed to the callback

  bool isFor(const Node* t) const { return live && target == t; }
  bool isLastRun() const { return repeat != RepeatEndless && runs > repeat; }
};

struct Updating {
  Node* target;
  WeakRef<Node> alive;
  FrameClock::Frame start;
  bool paused;
  bool live;

  bool isFor(const Node* t) const { return live && target == t; }
};

// Whether the timer runs in the frame being updated; advances its clock either way.
bool isDue(Timer& t, const FrameClock& clock, double dt) {
  const double add = clock.timeSince(t.start, dt);
  t.elapsed += add;
  t.sinceLast += add;
  if (t.waitingForDelay) {
    if (t.elapsed + TimeTolerance < t.delay) return false;
    t.elapsed -= t.delay;
    t.waitingForDelay = false;
    return true;
  }
  if (t.interval <= 0) return t.start < clock.current();
  if (t.elapsed + TimeTolerance < t.interval) return false;
  t.elapsed -= t.interval;
  // After a long frame a timer runs once, not once for every interval it missed.
  if (t.elapsed + TimeTolerance >= t.interval) t.elapsed = std::fmod(t.elapsed, double(t.interval));
  return true;
}
}  // namespace

struct Scheduler::Impl {
  FrameClock clock;
  ActionManager actions{&clock};
  // Timers stay at one address while their callback runs, however the list grows meanwhile.
  std::vector<std::unique_ptr<Timer>> timers;
  // Ended timers kept for the next ones: a one-shot timer started every few seconds (a blink,
  // a face) reuses one rather than making one each time.
  std::vector<std::unique_ptr<Timer>> spare;
  std::vector<Updating> updates;
  bool updating = false;
  bool swept = true;

  Timer* findTimer(std::string_view key, const Node* target) const {
    for (const auto& t : timers)
      if (t->isFor(target) && t->key == key) return t.get();
    return nullptr;
  }

  // The pause state of a target with something scheduled; `fallback` for one with nothing.
  bool pausedState(const Node* target, bool fallback) const {
    for (const auto& t : timers)
      if (t->isFor(target)) return t->paused;
    for (const Updating& u : updates)
      if (u.isFor(target)) return u.paused;
    return fallback;
  }

  void drop(Timer& t) {
    t.live = false;
    swept = false;
  }

  void drop(Updating& u) {
    u.live = false;
    swept = false;
  }

  // Ended entries leave the lists only between frames' callbacks, never under a running one.
  void sweep() {
    if (swept || updating) return;
    const std::size_t firstRetired = spare.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timers.size(); ++i) {
      if (timers[i]->live) {
        if (kept != i) timers[kept] = std::move(timers[i]);
        ++kept;
        continue;
      }
      timers[i]->alive = nullptr;
      spare.push_back(std::move(timers[i]));
    }
    timers.resize(kept);
    updates.erase(std::remove_if(updates.begin(), updates.end(),
                                 [](const Updating& u) { return !u.live; }),
                  updates.end());
    swept = true;
    // What the ended callbacks hold goes now, as when an ended timer was destroyed; last, with
    // the lists whole, since letting go of a node may schedule or unschedule in turn.
    for (std::size_t i = firstRetired; i < spare.size(); ++i) {
      ScheduleCallback ended = std::move(spare[i]->callback);
      spare[i]->callback = nullptr;
    }
  }

  void runUpdates(float dt) {
    const std::size_t count = updates.size();
    for (std::size_t i = 0; i < count; ++i) {
      Updating& u = updates[i];
      if (!u.live || u.paused || u.start >= clock.current()) continue;
      Node* node = u.alive.get();
      if (!node) {
        drop(u);
        continue;
      }
      RefPtr<Node> hold(node);
      node->update(dt);
    }
  }

  void runTimers(float dt) {
    const std::size_t count = timers.size();
    for (std::size_t i = 0; i < count; ++i) {
      Timer& t = *timers[i];
      if (!t.live || t.paused) continue;
      Node* node = t.target ? t.alive.get() : nullptr;
      if (t.target && !node) {
        drop(t);
        continue;
      }
      if (!isDue(t, clock, dt)) continue;
      ++t.runs;
      // Ended before its last call, so the callback may schedule the same key afresh.
      if (t.isLastRun()) drop(t);
      const float since = float(t.sinceLast);
      t.sinceLast = 0;
      RefPtr<Node> hold(node);
      t.callback(since);
    }
  }
};

Scheduler::Scheduler() : _impl(new Impl) {}

Scheduler::~Scheduler() { delete _impl; }

void Scheduler::beginFrame() { _impl->clock.beginFrame(); }

void Scheduler::update(float dt) {
  Impl& s = *_impl;
  s.clock.beginUpdate();
  s.updating = true;
  s.actions.stepFrame(dt);
  s.runUpdates(dt);
  s.runTimers(dt);
  s.updating = false;
  s.clock.endUpdate();
  s.sweep();
}

void Scheduler::schedule(const ScheduleCallback& cb, Node* target, float interval,
                         unsigned repeat, float delay, bool paused, std::string_view key) {
  if (!cb) {
    log("Scheduler: \"%.*s\" has no callback; not scheduled", int(key.size()), key.data());
    return;
  }
  const float safeInterval = std::isfinite(interval) && interval > 0 ? interval : 0;
  const float safeDelay = std::isfinite(delay) && delay > 0 ? delay : 0;
  if (Timer* t = _impl->findTimer(key, target)) {
    t->interval = safeInterval;
    t->repeat = repeat;
    t->delay = safeDelay;
    return;
  }
  std::unique_ptr<Timer> t;
  if (_impl->spare.empty()) {
    t = std::make_unique<Timer>();
  } else {
    t = std::move(_impl->spare.back());
    _impl->spare.pop_back();
  }
  t->callback = cb;
  t->target = target;
  t->alive = target;
  t->key.assign(key);
  t->interval = safeInterval;
  t->repeat = repeat;
  t->delay = safeDelay;
  t->start = _impl->clock.startFrame();
  t->paused = _impl->pausedState(target, paused);
  t->live = true;
  t->waitingForDelay = safeDelay > 0;
  t->runs = 0;
  t->elapsed = 0;
  t->sinceLast = 0;
  _impl->timers.push_back(std::move(t));
}

void Scheduler::unschedule(std::string_view key, Node* target) {
  if (Timer* t = _impl->findTimer(key, target)) _impl->drop(*t);
  _impl->sweep();
}

bool Scheduler::isScheduled(std::string_view key, const Node* target) const {
  return _impl->findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
  if (!target) return;
  for (const Updating& u : _impl->updates)
    if (u.isFor(target)) return;
  _impl->updates.push_back({target, WeakRef<Node>(target), _impl->clock.startFrame(),
                            _impl->pausedState(target, paused), true});
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (Updating& u : _impl->updates)
    if (u.isFor(target)) _impl->drop(u);
  _impl->sweep();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
  for (auto& t : _impl->timers)
    if (t->isFor(target)) _impl->drop(*t);
  for (Updating& u : _impl->updates)
    if (u.isFor(target)) _impl->drop(u);
  _impl->sweep();
}

void Scheduler::pauseTarget(Node* target) {
  for (auto& t : _impl->timers)
    if (t->isFor(target)) t->paused = true;
  for (Updating& u : _impl->updates)
    if (u.isFor(target)) u.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
  const FrameClock::Frame now = _impl->clock.startFrame();
  for (auto& t : _impl->timers) {
    if (!t->isFor(target) || !t->paused) continue;
    t->paused = false;
    t->start = std::max(t->start, now);
  }
  for (Updating& u : _impl->updates) {
    if (!u.isFor(target) || !u.paused) continue;
    u.paused = false;
    u.start = std::max(u.start, now);
  }
}

bool Scheduler::isTargetPaused(const Node* target) const {
  return _impl->pausedState(target, false);
}

ActionManager& Scheduler::getActionManager() { return _impl->actions; }

const FrameClock& Scheduler::getFrameClock() const { return _impl->clock; }

std::size_t Scheduler::getTimerCount() const {
  std::size_t n = 0;
  for (const auto& t : _impl->timers) n += t->live ? 1 : 0;
  return n;
}

}  // namespace eng
