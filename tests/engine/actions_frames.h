// Test driver for fixed 1/60 s frames on the director's scheduler, with the frame's phases
// (input before the scheduler update, end-of-frame release after it) open to the test.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

namespace eng::test {

class Frames {
 public:
  Frames() { Director::getInstance()->reset(); }
  ~Frames() {
    _root.reset();
    Director::getInstance()->reset();
  }

  Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }

  // One frame; `input` runs where the frame's input is delivered.
  void step(const std::function<void()>& input = {}) {
    ++_frame;
    scheduler().beginFrame();
    if (input) input();
    scheduler().update(Director::FrameTime);
    AutoreleasePool::drain();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) step();
  }
  // The number of the frame run last (0 before the first).
  int frame() const { return _frame; }

  // A node that runs its actions and timers, held by the test and by a running parent.
  Node* runningNode() {
    if (!_root) {
      _root = Node::create();
      _root->onEnter();
    }
    Node* node = Node::create();
    _root->addChild(node);
    return node;
  }
  Node* root() { return _root.get(); }

 private:
  int _frame = 0;
  RefPtr<Node> _root;
};

}  // namespace eng::test
