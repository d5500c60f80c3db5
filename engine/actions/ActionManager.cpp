#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/FinalSteps.h"
#include "engine/actions/FrameClock.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

using Index = std::uint32_t;
constexpr Index None = ~Index(0);
constexpr Index PrefetchAhead = 8;

// One running action. The array keeps the order actions were added in, which is the order a
// frame steps them; entries that end are marked and swept out in one pass later.
// The target's node and paused state are copied in, so a frame's walk reads this array and the
// actions alone.
// Half a cache line each.
struct Running {
  Action* action;           // retained while live
  Node* node;               // the target's node
  FrameClock::Frame start;  // time counts from this frame
  Index next;               // the target's next entry, in the order added
  Index target : 30;        // its target's record
  Index live : 1;
  Index paused : 1;         // as the target's record
  bool runs() const { return live && !paused; }
};
static_assert(sizeof(Running) <= 32);
constexpr Index MostTargets = Index(1) << 30;

// What the manager knows of one target with running actions: its chain of entries and whether
// it is paused. Records are reused once a target has nothing left running.
struct TargetRecord {
  Node* node = nullptr;  // a node ends its records when it is destroyed
  Index head = None, tail = None;
  Index liveCount = 0;
  bool paused = false;
};

// Open addressing from a target to its record; never shrinks, so steady frames that start and
// end actions on the same few targets allocate nothing.
class TargetTable {
 public:
  Index find(const Node* key) const {
    if (_slots.empty()) return None;
    for (std::size_t i = home(key);; i = (i + 1) & mask()) {
      if (!_slots[i].key) return None;
      if (_slots[i].key == key) return _slots[i].value;
    }
  }
  void insert(const Node* key, Index value) {
    if ((_count + 1) * 2 > _slots.size()) grow();
    std::size_t i = home(key);
    while (_slots[i].key) i = (i + 1) & mask();
    _slots[i] = {key, value};
    ++_count;
  }
  void erase(const Node* key) {
    if (_slots.empty()) return;
    std::size_t i = home(key);
    while (_slots[i].key != key) {
      if (!_slots[i].key) return;
      i = (i + 1) & mask();
    }
    // Backward shift: later members of the probe run move up so lookups never meet a hole.
    for (std::size_t j = (i + 1) & mask(); _slots[j].key; j = (j + 1) & mask()) {
      const std::size_t h = home(_slots[j].key);
      const bool between = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (between) continue;
      _slots[i] = _slots[j];
      i = j;
    }
    _slots[i] = {};
    --_count;
  }

 private:
  struct Slot {
    const Node* key = nullptr;
    Index value = None;
  };
  std::size_t mask() const { return _slots.size() - 1; }
  std::size_t home(const Node* key) const {
    auto h = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(h >> 20) & mask();
  }
  void grow() {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    _count = 0;
    for (const Slot& s : old)
      if (s.key) insert(s.key, s.value);
  }
  std::vector<Slot> _slots;
  std::size_t _count = 0;
};

}  // namespace

struct ActionManager::Impl {
  FrameClock ownClock;
  FrameClock* clock;
  std::vector<Running> running;
  std::vector<TargetRecord> targets;
  std::vector<Index> freeTargets;
  TargetTable byNode;
  std::size_t dead = 0;  // entries marked but not yet swept
  int stepping = 0;
  int walks = 0;  // frames being stepped, more than 1 when a step runs a frame of its own
  // The entry stepping in the outermost walk: if it ends meanwhile (it then reads Ended), the
  // manager's reference on its action is dropped only once the step has returned, so the
  // action needs no hold of its own.
  static constexpr Index Ended = None - 1;
  Index steppingEntry = None;
  std::uint16_t id = 0;  // what an action running here holds of its manager

  explicit Impl(FrameClock* c) : clock(c ? c : &ownClock) {}

  // The record of a target with live actions, or None.
  Index recordOf(const Node* node) const { return byNode.find(node); }

  Index newRecord(Node* node, bool paused) {
    Index t;
    if (!freeTargets.empty()) {
      t = freeTargets.back();
      freeTargets.pop_back();
    } else {
      t = Index(targets.size());
      if (t >= MostTargets) {
        log("ActionManager: too many targets at once");
        std::abort();
      }
      targets.emplace_back();
    }
    TargetRecord& r = targets[t];
    r.node = node;
    r.head = r.tail = None;
    r.liveCount = 0;
    r.paused = paused;
    byNode.insert(node, t);
    return t;
  }

  void releaseRecord(Index t) {
    TargetRecord& r = targets[t];
    byNode.erase(r.node);
    r.node = nullptr;
    r.head = r.tail = None;
    freeTargets.push_back(t);
  }

  // Ends an entry: the action is released (which may destroy it and, through what it holds,
  // other nodes that remove their own actions here), so nothing is held by reference across.
  void drop(Index i) {
    Running& e = running[i];
    if (!e.live) return;
    e.live = false;
    ++dead;
    Action* action = e.action;
    const Index t = e.target;
    if (action->_managerId == id) action->_managerId = 0;
    if (--targets[t].liveCount == 0) releaseRecord(t);
    if (i == steppingEntry) {
      steppingEntry = Ended;
      return;
    }
    action->release();
  }

  void remove(Index i) {
    running[i].action->forgetTarget();
    drop(i);
  }

  // Ends every live entry of a target's record, in the order they were added.
  void forgetTarget(Index t, bool forget) {
    ++stepping;  // a release below may end other nodes' actions; no sweep moves entries meanwhile
    Index i = targets[t].head;
    while (i != None) {
      const Index next = running[i].next;
      if (running[i].live && running[i].target == t) {
        const bool last = targets[t].liveCount == 1;
        forget ? remove(i) : drop(i);
        if (last) break;  // the record went back to the free list
      }
      i = next;
    }
    --stepping;
  }

  // The live entry of an action in this manager, or None.
  Index entryOf(const Action* action) const {
    if (id && action->_managerId == id) {
      const Index i = action->_managerEntry;
      if (i < running.size() && running[i].live && running[i].action == action) return i;
      return None;
    }
    if (id && !action->_managerId) return None;
    // The action was added to another manager since: look for it the slow way.
    for (Index i = 0; i < running.size(); ++i)
      if (running[i].live && running[i].action == action) return i;
    return None;
  }

  // The step of an action whose class runs no game code (a turn, a move, a wait, a repeat of a
  // turn or a move), inline; false in `stepped` for every other class.
  [[gnu::always_inline]] static bool advanceInline(Action* action, double time, bool& stepped) {
    stepped = true;
    switch (action->_stepKind) {
      case StepKind::RepeatRotateBy:
        return static_cast<RepeatForeverOf<RotateBy>*>(action)->advanceFinal(time);
      case StepKind::RepeatMoveBy:
        return static_cast<RepeatForeverOf<MoveBy>*>(action)->advanceFinal(time);
      case StepKind::RepeatRotateTo:
        return static_cast<RepeatForeverOf<RotateTo>*>(action)->advanceFinal(time);
      case StepKind::RepeatMoveTo:
        return static_cast<RepeatForeverOf<MoveTo>*>(action)->advanceFinal(time);
      case StepKind::RotateBy:
        return static_cast<RotateBy*>(action)->advanceFinal(time);
      case StepKind::RotateTo:
        return static_cast<RotateTo*>(action)->advanceFinal(time);
      case StepKind::MoveBy:
        return static_cast<MoveBy*>(action)->advanceFinal(time);
      case StepKind::MoveTo:
        return static_cast<MoveTo*>(action)->advanceFinal(time);
      case StepKind::Delay:
        return static_cast<DelayTime*>(action)->DelayTime::advance(time);
      default:
        stepped = false;
        return false;
    }
  }

  // The step of any other action, which may run game code: a callback may remove the node or
  // the action, end other entries, add actions (the array grows) or run a frame of its own.
  template <bool Nested>
  [[gnu::noinline]] void stepAny(Index i, double time) {
    // Both stay alive through the step even if a callback removes the node or the action.
    Node* target = running[i].node;
    Action* action = running[i].action;
    target->retain();
    if constexpr (Nested) {
      action->retain();
    } else {
      steppingEntry = i;
    }
    if (action->advance(time)) {
      const Running& now = running[i];
      if (now.live && now.action == action) {
        drop(i);
        action->stop();
      }
    }
    if constexpr (Nested) {
      action->release();
    } else {
      // Cleared before any release: a release may end other entries, which drop at once.
      const bool ended = steppingEntry == Ended;
      steppingEntry = None;
      if (ended) action->release();
    }
    target->release();
  }

  // Steps the first `count` entries. The array may grow during a step, so entries are reached
  // by index, never held by reference across one.
  template <bool Nested>
  void walk(Index count, float dt) {
    const double frameTime = dt;
    // Both change only in a step that runs game code (the array may grow, a frame of its own
    // may pass): read again after one.
    const Running* entries = running.data();
    FrameClock::Frame now = clock->current();
    for (Index i = 0; i < count; ++i) {
      // Actions and nodes lie apart: ask for those a few entries ahead while this one steps, so
      // the walk does not wait on memory at every entry.
      if (i + PrefetchAhead < count) {
        const Running& ahead = entries[i + PrefetchAhead];
        __builtin_prefetch(ahead.action);
        // The node's count and the fields a step writes follow its first 16 bytes; they may lie
        // in the line after the node's start, never across two.
        __builtin_prefetch(reinterpret_cast<const char*>(ahead.node) + 16);
      }
      const Running& e = entries[i];
      if (!e.runs()) continue;
      Action* action = e.action;
      const double time = FrameClock::timeSince(e.start, now, frameTime);
      bool stepped;
      const bool done = advanceInline(action, time, stepped);
      if (!stepped) {
        stepAny<Nested>(i, time);
        entries = running.data();
        now = clock->current();
        continue;
      }
      // No game code ran: the entry, its action and its node are as they were before the step.
      if (done) {
        action->stop();
        drop(i);
      }
    }
  }

  // Compacts the entries once enough have ended, keeping their order; each target's chain is
  // rebuilt on the way. Never during a step: the step walks the array by index.
  void sweep(bool always) {
    if (stepping > 0 || dead == 0) return;
    if (!always && dead * 2 < running.size()) return;
    for (TargetRecord& r : targets) r.head = r.tail = None;
    Index out = 0;
    for (Index i = 0; i < running.size(); ++i) {
      if (!running[i].live) continue;
      Running& e = running[out] = running[i];
      e.next = None;
      TargetRecord& r = targets[e.target];
      (r.tail == None ? r.head : running[r.tail].next) = out;
      r.tail = out;
      if (e.action->_managerId == id) e.action->_managerEntry = out;
      ++out;
    }
    running.resize(out);
    dead = 0;
  }
};

namespace {
// Every manager alive, told of each node destroyed.
std::vector<ActionManager*>& managers() {
  static std::vector<ActionManager*> all;
  return all;
}
// The managers by number (slot 0 unused); numbers of destroyed managers are given out again.
std::vector<ActionManager*>& managerNumbers() {
  static std::vector<ActionManager*> numbers(1, nullptr);
  return numbers;
}
std::uint16_t takeNumber(ActionManager* m) {
  std::vector<ActionManager*>& numbers = managerNumbers();
  for (std::size_t n = 1; n < numbers.size(); ++n) {
    if (!numbers[n]) {
      numbers[n] = m;
      return std::uint16_t(n);
    }
  }
  if (numbers.size() > 0xffff) {
    // An action's manager is then found by search, never by its number.
    log("ActionManager: more than 65535 managers at once");
    return 0;
  }
  numbers.push_back(m);
  return std::uint16_t(numbers.size() - 1);
}
}  // namespace

ActionManager::ActionManager(FrameClock* clock) : _impl(new Impl(clock)) {
  managers().push_back(this);
  _impl->id = takeNumber(this);
}

void ActionManager::nodeDestroyed(Node* node) {
  std::vector<ActionManager*>& all = managers();
  for (std::size_t k = 0; k < all.size(); ++k) {
    Impl& m = *all[k]->_impl;
    const Index t = m.byNode.find(node);
    if (t == None) continue;
    m.forgetTarget(t, true);
    m.sweep(false);
  }
}

ActionManager::~ActionManager() {
  std::vector<ActionManager*>& all = managers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (_impl->id) managerNumbers()[_impl->id] = nullptr;
  ++_impl->stepping;
  for (Index i = 0; i < _impl->running.size(); ++i) _impl->drop(i);
  delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    log("ActionManager: an action needs both an action and a target");
    return;
  }
  Impl& m = *_impl;
  if (m.entryOf(action) != None) {
    log("ActionManager: the action is already running; it is not added twice");
    return;
  }
  Index t = m.recordOf(target);
  if (t == None) t = m.newRecord(target, paused);
  const Index i = Index(m.running.size());
  action->retain();
  TargetRecord& r = m.targets[t];
  m.running.push_back({action, target, m.clock->startFrame(), None, t, true, r.paused});
  (r.tail == None ? r.head : m.running[r.tail].next) = i;
  r.tail = i;
  ++r.liveCount;
  action->_managerId = m.id;
  action->_managerEntry = i;
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  const Index i = _impl->entryOf(action);
  if (i != None) _impl->remove(i);
  _impl->sweep(false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Impl& m = *_impl;
  const Index t = m.recordOf(target);
  if (t == None) return;
  for (Index i = m.targets[t].head; i != None; i = m.running[i].next) {
    if (m.running[i].live && m.running[i].target == t && m.running[i].action->getTag() == tag) {
      m.remove(i);
      break;
    }
  }
  m.sweep(false);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  const Index t = _impl->byNode.find(target);
  if (t == None) return;
  _impl->forgetTarget(t, true);
  _impl->sweep(false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Impl& m = *_impl;
  const Index t = m.recordOf(target);
  if (t == None) return nullptr;
  for (Index i = m.targets[t].head; i != None; i = m.running[i].next) {
    const Running& e = m.running[i];
    if (e.live && e.target == t && e.action->getTag() == tag) return e.action;
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const Index t = _impl->recordOf(target);
  return t == None ? 0 : _impl->targets[t].liveCount;
}

void ActionManager::pauseTarget(Node* target) {
  Impl& m = *_impl;
  const Index t = m.recordOf(target);
  if (t == None) return;
  m.targets[t].paused = true;
  for (Index i = m.targets[t].head; i != None; i = m.running[i].next)
    if (m.running[i].live && m.running[i].target == t) m.running[i].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  Impl& m = *_impl;
  const Index t = m.recordOf(target);
  if (t == None || !m.targets[t].paused) return;
  m.targets[t].paused = false;
  const FrameClock::Frame now = m.clock->startFrame();
  for (Index i = m.targets[t].head; i != None; i = m.running[i].next) {
    Running& e = m.running[i];
    if (!e.live || e.target != t) continue;
    e.start = std::max(e.start, now);
    e.paused = false;
  }
}

bool ActionManager::isTargetPaused(const Node* target) const {
  const Index t = _impl->recordOf(target);
  return t != None && _impl->targets[t].paused;
}

void ActionManager::update(float dt) {
  _impl->clock->beginUpdate();
  stepFrame(dt);
  _impl->clock->endUpdate();
}

void ActionManager::stepFrame(float dt) {
  Impl& m = *_impl;
  ++m.stepping;
  // Actions added while stepping wait for the next frame.
  const Index count = Index(m.running.size());
  // A walk inside a step (a step that runs a frame of its own) leaves the deferred release to
  // the outer walk.
  if (m.walks++ > 0) {
    m.walk<true>(count, dt);
  } else {
    m.walk<false>(count, dt);
  }
  --m.walks;
  --m.stepping;
  m.sweep(true);
}

std::size_t ActionManager::getNumberOfRunningActions() const {
  return _impl->running.size() - _impl->dead;  // every entry not live is counted in `dead`
}

}  // namespace eng
