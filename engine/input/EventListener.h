// Listeners the event dispatcher calls: one-by-one touches and keys.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

class EventListener : public Ref {
 public:
  enum class Type { TouchOneByOne, Keyboard };
  Type getType() const { return _type; }
  // A disabled listener is skipped (and can claim no new touch).
  void setEnabled(bool enabled) { _enabled = enabled; }
  bool isEnabled() const { return _enabled; }
  // The node it was attached to; null once that node is gone or for fixed priority.
  Node* getAssociatedNode() const { return _node.get(); }
  bool isRegistered() const { return _registered; }

 protected:
  explicit EventListener(Type type) : _type(type) {}

 private:
  friend class EventDispatcher;
  Type _type;
  bool _enabled = true;
  bool _registered = false;
  bool _removed = false;
  bool _sceneGraph = false;  // false: fixed priority
  int _fixedPriority = 0;
  unsigned _arrival = 0;
  WeakRef<Node> _node;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();  // autoreleased

  // Return true to claim the touch: its moves, end and cancel then come to this listener.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  // A claiming listener that swallows keeps the touch from the listeners behind it.
  void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
  bool isSwallowTouches() const { return _swallowTouches; }

 private:
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
  bool _swallowTouches = false;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();  // autoreleased

  std::function<void(int keyCode, Event*)> onKeyPressed;
  std::function<void(int keyCode, Event*)> onKeyReleased;

 private:
  EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace eng
