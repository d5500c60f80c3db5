// Hands touches and keys to listeners: front-most node first, claims, swallowing.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace eng {

class Node;

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Retains the listener. It hears events only while `node` is running; the node's drawing
  // order decides who is asked first. Added during a dispatch, it acts from the next event.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // Not tied to a node: negative priorities are asked before every scene-graph listener,
  // the others after them; lower first.
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeAllEventListeners();
  std::size_t getListenerCount() const;

  // Touch events by touch id, in window points.
  void dispatchTouchBegan(int id, Vec2 point);
  void dispatchTouchMoved(int id, Vec2 point);
  void dispatchTouchEnded(int id, Vec2 point);
  void dispatchTouchCancelled(int id, Vec2 point);
  // Every touch in progress is cancelled (its claimers hear onTouchCancelled).
  void cancelAllTouches();
  std::size_t getActiveTouchCount() const;

  void dispatchKeyPressed(int keyCode);
  void dispatchKeyReleased(int keyCode);

 private:
  struct ActiveTouch {
    bool active = false;
    Touch touch;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
  };
  enum class Phase { Moved, Ended, Cancelled };

  void addListener(EventListener* listener);
  // Listeners of `type` that may hear an event now, in the order they are asked.
  void collect(EventListener::Type type, std::vector<EventListener*>& out) const;
  bool hears(const EventListener* listener) const;
  void dispatchClaimed(int id, Vec2 point, Phase phase);
  void dispatchKey(int keyCode, bool pressed);
  ActiveTouch* findTouch(int id);
  void beginDispatch() { ++_dispatchDepth; }
  void endDispatch();
  void purgeRemoved();

  std::vector<EventListener*> _listeners;  // retained
  std::vector<EventListener*> _pending;    // added during a dispatch; retained
  std::vector<EventListener*> _scratch;    // reused so a dispatch allocates nothing
  std::vector<std::unique_ptr<ActiveTouch>> _touches;  // stable while handlers run
  int _dispatchDepth = 0;
  bool _hasRemoved = false;
  unsigned _nextArrival = 0;
};

}  // namespace eng
