/*
 * Keeps the registered listeners and walks them for each touch or key. Starting a touch or
 * pressing a key collects those that can hear it, sorts them and asks them in turn; a touch then
 * remembers its claimers, and its later phases go to them alone. Handlers may call back into the
 * dispatcher, so a depth count guards the lists: while it is above zero, additions wait in a
 * second list and removals only set a mark. The end of the outermost dispatch settles both.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// Who is asked first: fixed negative priorities, then the scene graph front to back, then the
// other fixed priorities.
constexpr int askingGroup(bool sceneGraph, int priority) {
  if (sceneGraph) return 1;
  // Priority -1 gives group 0 and priority 0 gives group 2, so zero is asked after the scene
  // graph.
  return priority < 0 ? 0 : 2;
}
}  // namespace

EventDispatcher::EventDispatcher() { _scratch.reserve(64); }

// The lists hold raw pointers, so the retain taken for each listener has to be given back by hand.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node) {
    log("addEventListenerWithSceneGraphPriority: %s", listener ? "no node given" : "no listener given");
    return;
  }
  if (listener->_registered) {
    log("addEventListenerWithSceneGraphPriority: the listener is registered already");
    return;
  }
  listener->_sceneGraph = true;
  listener->_node = node;
  node->_hasEventListeners = true;
  addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (!listener) {
    log("addEventListenerWithFixedPriority: no listener given");
    return;
  }
  if (listener->_registered) {
    log("addEventListenerWithFixedPriority: the listener is registered already");
    return;
  }
  listener->_sceneGraph = false;
  listener->_fixedPriority = priority;
  // A listener that was on a node before must not report that node as its target now.
  listener->_node.reset();
  addListener(listener);
}

void EventDispatcher::addListener(EventListener* listener) {
  listener->retain();
  listener->_registered = true;
  listener->_removed = false;
  // Grows with each registration and settles ties in collect, where std::sort alone would leave
  // equal listeners in no fixed order.
  listener->_arrival = ++_nextArrival;
  (_dispatchDepth > 0 ? _pending : _listeners).push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener) return;
  auto pending = std::find(_pending.begin(), _pending.end(), listener);
  if (pending != _pending.end()) {
    _pending.erase(pending);
    listener->_registered = false;
    listener->release();
    return;
  }
  auto it = std::find(_listeners.begin(), _listeners.end(), listener);
  // An entry already marked is left alone, so a second removal in the same dispatch can't release
  // it twice.
  if (it == _listeners.end() || listener->_removed) return;
  listener->_registered = false;
  if (_dispatchDepth > 0) {
    // Still in the list being walked: only marked, dropped when the dispatch ends.
    listener->_removed = true;
    _hasRemoved = true;
    return;
  }
  _listeners.erase(it);
  listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  auto matches = [node](const EventListener* l) { return l->_sceneGraph && l->_node.get() == node; };
  for (std::size_t i = _pending.size(); i-- > 0;)
    if (i < _pending.size() && matches(_pending[i])) removeEventListener(_pending[i]);
  // Walks backwards because a removal outside a dispatch erases the entry and shifts those behind
  // it. The bound is checked again since a release can destroy captured objects whose destructors
  // shorten the list further.
  for (std::size_t i = _listeners.size(); i-- > 0;)
    if (i < _listeners.size() && matches(_listeners[i])) removeEventListener(_listeners[i]);
  if (recursive)
    for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
  while (!_pending.empty()) removeEventListener(_pending.back());
  // Counts down instead of looping until empty: during a dispatch the entries are only marked and
  // stay in the list, so such a loop would never end.
  for (std::size_t i = _listeners.size(); i-- > 0;)
    if (i < _listeners.size()) removeEventListener(_listeners[i]);
}

std::size_t EventDispatcher::getListenerCount() const {
  std::size_t n = _pending.size();
  for (const EventListener* l : _listeners)
    if (!l->_removed) ++n;
  return n;
}

// Asked twice per event, in collect and again right before the call, because an earlier handler
// may have disabled or removed the listener or stopped its node.
bool EventDispatcher::hears(const EventListener* l) const {
  if (l->_removed || !l->_enabled) return false;
  if (!l->_sceneGraph) return true;
  const Node* node = l->_node.get();
  return node && node->isRunning();
}

void EventDispatcher::collect(EventListener::Type type, std::vector<EventListener*>& out) const {
  out.clear();
  for (EventListener* l : _listeners)
    if (l->_type == type && hears(l)) out.push_back(l);
  // Priorities -5, -1, 0 and 2 plus nodes drawn at 3 and 7 are asked as -5, -1, node 7, node 3, 0,
  // 2.
  std::sort(out.begin(), out.end(), [](const EventListener* a, const EventListener* b) {
    const int ga = askingGroup(a->_sceneGraph, a->_fixedPriority);
    const int gb = askingGroup(b->_sceneGraph, b->_fixedPriority);
    if (ga != gb) return ga < gb;
    if (ga == 1) {
      // The nodes need no null check, since hears let in only scene-graph listeners whose node
      // still exists.
      const unsigned da = a->_node.get()->getDrawOrder(), db = b->_node.get()->getDrawOrder();
      if (da != db) return da > db;
    } else if (a->_fixedPriority != b->_fixedPriority) {
      return a->_fixedPriority < b->_fixedPriority;
    }
    return a->_arrival < b->_arrival;
  });
}

void EventDispatcher::endDispatch() {
  // A nested dispatch ending takes the depth from 2 to 1 and leaves the lists alone, as the outer
  // walk still uses raw pointers to marked listeners.
  if (--_dispatchDepth > 0) return;
  purgeRemoved();
  for (EventListener* l : _pending) _listeners.push_back(l);
  _pending.clear();
}

void EventDispatcher::purgeRemoved() {
  if (!_hasRemoved) return;
  _hasRemoved = false;
  // Compacts in place and keeps the order: A, marked B, C becomes A, C with kept at 2, and resize
  // cuts the leftover tail.
  std::size_t kept = 0;
  for (EventListener* l : _listeners) {
    if (l->_removed) {
      l->release();
    } else {
      _listeners[kept++] = l;
    }
  }
  _listeners.resize(kept);
}

EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id) {
  // A free slot still carries the id of its last touch, so the active flag has to be tested too.
  for (auto& t : _touches)
    if (t->active && t->touch.getId() == id) return t.get();
  return nullptr;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 point) {
  // A second press of a finger that never lifted: the first one is over.
  if (findTouch(id)) dispatchTouchCancelled(id, point);
  ActiveTouch* slot = nullptr;
  for (auto& t : _touches)
    if (!t->active) slot = t.get();
  if (!slot) slot = _touches.emplace_back(std::make_unique<ActiveTouch>()).get();
  // Taken before any handler runs, so a touch begun inside one can't pick the same slot.
  slot->active = true;
  slot->claimers.clear();
  slot->touch.start(id, point);

  std::vector<EventListener*> nested;
  // Only the outermost dispatch may use the shared buffer; a nested collect would clear the list
  // still being walked. The depth must therefore be read before beginDispatch raises it.
  std::vector<EventListener*>& asked = _dispatchDepth == 0 ? _scratch : nested;
  collect(EventListener::Type::TouchOneByOne, asked);
  beginDispatch();
  Event event(Event::Type::Touch);
  for (EventListener* l : asked) {
    auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
    if (!hears(listener) || !listener->onTouchBegan) continue;
    event.setCurrentTarget(listener->getAssociatedNode());
    if (listener->onTouchBegan(&slot->touch, &event)) {
      slot->claimers.emplace_back(listener);
      // Without swallowing, the walk goes on and listeners further back can claim the same touch
      // as well.
      if (listener->isSwallowTouches()) break;
    }
    if (event.isStopped()) break;
  }
  endDispatch();
  // Nobody claimed it, so the slot is free again and later moves or the end of this id are
  // ignored.
  if (slot->claimers.empty()) slot->active = false;
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 point) {
  dispatchClaimed(id, point, Phase::Moved);
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 point) {
  dispatchClaimed(id, point, Phase::Ended);
}

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 point) {
  dispatchClaimed(id, point, Phase::Cancelled);
}

void EventDispatcher::dispatchClaimed(int id, Vec2 point, Phase phase) {
  ActiveTouch* slot = findTouch(id);
  if (!slot) return;
  slot->touch.moveTo(point);
  // Once over, the slot may be reused by a handler's own touch, so walk our own list.
  std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = std::move(slot->claimers);
  slot->claimers.clear();
  // Handlers get a copy, because a new touch begun in one of them may restart the slot's own.
  Touch touch = slot->touch;
  if (phase != Phase::Moved) slot->active = false;

  beginDispatch();
  Event event(Event::Type::Touch);
  for (const auto& listener : claimers) {
    // A claimer that is disabled or whose node isn't running misses this call, but a move leaves
    // its claim in place.
    if (!hears(listener.get())) continue;
    const auto& handler = phase == Phase::Moved   ? listener->onTouchMoved
                          : phase == Phase::Ended ? listener->onTouchEnded
                                                  : listener->onTouchCancelled;
    if (!handler) continue;
    event.setCurrentTarget(listener->getAssociatedNode());
    handler(&touch, &event);
    if (event.isStopped()) break;
  }
  endDispatch();

  // The claims go back only if the touch is still in progress and the slot has gained no others
  // while the handlers ran.
  if (phase == Phase::Moved && slot->active && slot->claimers.empty()) {
    slot->claimers = std::move(claimers);
  } else if (!slot->active && slot->claimers.empty()) {
    claimers.clear();  // keeps the capacity for the slot's next touch
    slot->claimers = std::move(claimers);
  }
}

void EventDispatcher::cancelAllTouches() {
  // Goes by index and rereads the size, since a cancel handler may begin a touch and grow the
  // vector, which would invalidate iterators.
  for (std::size_t i = 0; i < _touches.size(); ++i) {
    if (_touches[i]->active) {
      dispatchTouchCancelled(_touches[i]->touch.getId(), _touches[i]->touch.getLocation());
    }
  }
}

std::size_t EventDispatcher::getActiveTouchCount() const {
  std::size_t n = 0;
  for (const auto& t : _touches)
    if (t->active) ++n;
  return n;
}

void EventDispatcher::dispatchKeyPressed(int keyCode) { dispatchKey(keyCode, true); }

void EventDispatcher::dispatchKeyReleased(int keyCode) { dispatchKey(keyCode, false); }

// Keys have no claims: press and release each collect afresh and reach every willing listener
// until one stops the event.
void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
  std::vector<EventListener*> nested;
  std::vector<EventListener*>& asked = _dispatchDepth == 0 ? _scratch : nested;
  collect(EventListener::Type::Keyboard, asked);
  beginDispatch();
  Event event(Event::Type::Keyboard);
  for (EventListener* l : asked) {
    auto* listener = static_cast<EventListenerKeyboard*>(l);
    if (!hears(listener)) continue;
    const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
    if (!handler) continue;
    event.setCurrentTarget(listener->getAssociatedNode());
    handler(keyCode, &event);
    if (event.isStopped()) break;
  }
  endDispatch();
}

}  // namespace eng
