// What a listener is told besides the touch or key: the kind, the listener's node, and a stop.
#pragma once

namespace eng {

class Node;

class Event {
 public:
  enum class Type { Touch, Keyboard };
  explicit Event(Type type) : _type(type) {}

  Type getType() const { return _type; }
  // The node the listener being called is attached to (null for fixed-priority listeners).
  Node* getCurrentTarget() const { return _currentTarget; }
  // No listener after the current one hears this event.
  void stopPropagation() { _stopped = true; }
  bool isStopped() const { return _stopped; }

  void setCurrentTarget(Node* node) { _currentTarget = node; }

 private:
  Type _type;
  Node* _currentTarget = nullptr;
  bool _stopped = false;
};

}  // namespace eng
