// Touch and key dispatch through the director's input queue: who is asked, in which order,
// who hears the rest of a touch, and listeners whose nodes come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;

namespace {

// How a probe listener answers a touch-down.
struct Probe {
  bool claims = true;
  // Takes effect only together with a claim: with {false, true} the touch still goes on to the
  // nodes behind.
  bool swallows = false;
};

// Every probe writes into one shared log, so a single comparison checks both who was called and in
// which order. The callbacks keep a pointer to the fixture, and a test may replace one of them
// after listen() has returned.
class InputDispatch : public enginetest::EngineFixture {
 protected:

  // A full-window node whose listener writes "name:phase" for every call.
  EventListenerTouchOneByOne* listen(Node* node, const std::string& name, Probe probe = {}) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(probe.swallows);
    // The name and the probe are captured by value, because the callback runs long after the
    // arguments of listen() are gone.
    l->onTouchBegan = [this, name, probe](Touch*, Event*) {
      _log.push_back(name + ":began");
      return probe.claims;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { _log.push_back(name + ":moved"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { _log.push_back(name + ":ended"); };
    l->onTouchCancelled = [this, name](Touch*, Event*) { _log.push_back(name + ":cancelled"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
  }
  Node* layer(int z = 0, Node* parent = nullptr) {
    return add(LayerColor::create({0, 0, 0, 255}), parent, z);
  }
  static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
  // Hands over the entries and leaves the log empty, so each expectation covers only what happened
  // since the one before it.
  std::vector<std::string> takeLog() { return std::exchange(_log, {}); }

  std::vector<std::string> _log;
};

using Log = std::vector<std::string>;

TEST_F(InputDispatch, FrontMostIsAskedFirstAndClaimsDecideWhoHearsTheRest) {
  struct Case {
    const char* what;
    Probe back, middle, front;
    Log began, rest;
  };
  // The probes stand in the order back, middle, front, while the expected logs start at the front.
  // Empty braces keep the defaults, a claim without swallowing, and {false} is a plain refusal.
  const Case cases[] = {
      {"nobody claims", {false}, {false}, {false}, {"front:began", "middle:began", "back:began"}, {}},
      {"all claim", {}, {}, {}, {"front:began", "middle:began", "back:began"},
       {"front:moved", "middle:moved", "back:moved", "front:ended", "middle:ended", "back:ended"}},
      {"middle swallows", {}, {true, true}, {false}, {"front:began", "middle:began"},
       {"middle:moved", "middle:ended"}},
      {"front swallows", {}, {}, {true, true}, {"front:began"}, {"front:moved", "front:ended"}},
      {"a refusal does not swallow", {}, {false, true}, {false}, {"front:began", "middle:began",
       "back:began"}, {"back:moved", "back:ended"}},
  };
  for (const Case& c : cases) {
    Node* back = layer(0);
    Node* middle = layer(1);
    Node* front = layer(2);
    listen(back, "back", c.back);
    listen(middle, "middle", c.middle);
    listen(front, "front", c.front);
    touchDown({50, 50});
    EXPECT_EQ(takeLog(), c.began) << c.what;
    touchMove({60, 60});
    touchUp({60, 60});
    EXPECT_EQ(takeLog(), c.rest) << c.what;
    // The layers must go before the next case, or their listeners would add entries to its log.
    for (Node* n : {back, middle, front}) n->removeFromParent();
  }
}

TEST_F(InputDispatch, DrawingOrderNotAdditionOrderDecides) {
  Node* parent = layer();
  Node* behind = layer(-1, parent);
  Node* over = layer(1, parent);
  Node* sibling = layer(0);  // added later at the same z as the parent: drawn after all of it
  listen(over, "over", {false});
  listen(sibling, "sibling", {false});
  listen(behind, "behind", {false});
  listen(parent, "parent", {false});
  // A child with a negative z is drawn before its parent and is therefore asked after it: over
  // (1), then parent, then behind (-1). The sibling is drawn last of all and comes first.
  touchDown({1, 1});
  EXPECT_EQ(takeLog(), (Log{"sibling:began", "over:began", "parent:began", "behind:began"}));

  // Raising a node changes its rank from the next touch on.
  behind->setLocalZOrder(5);
  // With z 5 behind now lies above over with z 1, and at -3 the sibling falls below the parent and
  // both its children.
  sibling->setLocalZOrder(-3);
  touchDown({1, 1}, 1);
  EXPECT_EQ(takeLog(), (Log{"behind:began", "over:began", "parent:began", "sibling:began"}));
}

TEST_F(InputDispatch, ListenersOfNodesOffStageAreSkipped) {
  Node* on = layer();
  Node* off = Node::create();
  // No parent holds this node until it is added further down, so the test has to keep it alive
  // itself.
  RefPtr<Node> holdOff(off);
  Node* removed = layer(1);
  listen(on, "on", {false});
  listen(off, "off", {false});
  listen(removed, "removed", {false});
  removed->removeFromParent();
  touchDown({5, 5});
  EXPECT_EQ(takeLog(), (Log{"on:began"}));
  // Back on stage, the same listener works again.
  add(off, nullptr, 3);
  touchDown({5, 5}, 1);
  EXPECT_EQ(takeLog(), (Log{"off:began", "on:began"}));
}

TEST_F(InputDispatch, ListenerAddedDuringADispatchActsFromTheNextEvent) {
  Node* back = layer(0);
  Node* front = layer(1);
  bool added = false;
  auto* l = listen(back, "back", {false});
  // Replaces the callback that listen() installed, so the entry has to be written here again.
  l->onTouchBegan = [&](Touch*, Event*) {
    _log.push_back("back:began");
    // The new listener's node lies in front of the one being asked. The running dispatch must not
    // go back for it, but the next touch asks it first. The flag keeps the second touch from
    // registering another one.
    if (!added) listen(front, "front", {false});
    added = true;
    return false;
  };
  touchDown({5, 5});
  EXPECT_EQ(takeLog(), (Log{"back:began"}));
  touchDown({5, 5}, 1);
  EXPECT_EQ(takeLog(), (Log{"front:began", "back:began"}));
}

TEST_F(InputDispatch, ListenerRemovedDuringADispatchIsNotCalledAgain) {
  Node* back = layer(0);
  Node* front = layer(1);
  EventListener* backListener = listen(back, "back", {false});
  auto* f = listen(front, "front", {false});
  f->onTouchBegan = [&](Touch*, Event*) {
    _log.push_back("front:began");
    // The front listener is asked first and takes away the one that would be asked next. Since it
    // refuses the touch, only the removal can explain why the back stays silent.
    dispatcher()->removeEventListener(backListener);
    return false;
  };
  touchDown({5, 5});
  EXPECT_EQ(takeLog(), (Log{"front:began"}));
  EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(InputDispatch, DestroyedNodeTakesItsListenersAlong) {
  Node* keep = layer();
  listen(keep, "keep", {false});
  Node* doomed = layer(1);
  WeakRef<Node> weak(doomed);
  listen(doomed, "doomed");
  // A node can own listeners of different kinds. The count of 3 is one touch listener on keep plus
  // a touch and a keyboard listener on doomed, and both of the latter must go with their node.
  auto* keys = EventListenerKeyboard::create();
  dispatcher()->addEventListenerWithSceneGraphPriority(keys, doomed);
  ASSERT_EQ(dispatcher()->getListenerCount(), 3u);
  doomed->removeFromParent();
  // The node is checked for destruction only after a further step, since a removed node may live
  // until the frame ends.
  step();
  ASSERT_FALSE(weak);
  EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
  touchDown({5, 5});
  EXPECT_EQ(takeLog(), (Log{"keep:began"}));
}

TEST_F(InputDispatch, ClaimerDestroyedMidTouchHearsNoMore) {
  Node* back = layer(0);
  Node* front = layer(1);
  listen(back, "back");
  listen(front, "front");
  WeakRef<Node> weak(front);
  touchDown({5, 5});
  ASSERT_EQ(takeLog(), (Log{"front:began", "back:began"}));
  // Both layers claimed the touch without swallowing it, so both are due the move and the end.
  // Once the front is destroyed the back must still get its share, and the lift must leave no
  // touch active.
  front->removeFromParent();
  step();
  ASSERT_FALSE(weak);
  touchMove({6, 6});
  touchUp({6, 6});
  EXPECT_EQ(takeLog(), (Log{"back:moved", "back:ended"}));
  EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

TEST_F(InputDispatch, NodeRemovedInsideItsOwnHandlerStaysValidUntilTheFrameEnds) {
  Node* button = layer();
  button->setName("button");
  WeakRef<Node> weak(button);
  auto* l = listen(button, "button");
  std::string seenName;
  bool aliveInHandler = false;
  l->onTouchEnded = [&](Touch*, Event* event) {
    Node* self = event->getCurrentTarget();
    // After this call the scene no longer holds the node, yet the handler goes on to read its
    // name. The weak reference is sampled here, inside the handler, because by the end of the
    // frame it has to be empty.
    self->removeFromParent();
    aliveInHandler = static_cast<bool>(weak);
    seenName = self->getName();
  };
  touchDown({5, 5});
  // The lift is queued and played by a single mainLoop call, so the checks below see the state
  // right after that frame.
  director()->queueTouchEnded(0, {5, 5});
  director()->mainLoop(Frame);
  EXPECT_TRUE(aliveInHandler);
  EXPECT_EQ(seenName, "button");
  EXPECT_FALSE(weak);
}

TEST_F(InputDispatch, TouchesAreToldApartById) {
  Node* left = add(LayerColor::create({0, 0, 0, 255}, 100, 100));
  Node* right = add(LayerColor::create({0, 0, 0, 255}, 100, 100));
  right->setPosition(200, 0);
  for (auto [node, name] : {std::pair{left, "left"}, std::pair{right, "right"}}) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    // A structured binding can't be captured directly in C++17, hence the copy under the same
    // name. The text is copied into a string of its own.
    l->onTouchBegan = [this, node = node, name = std::string(name)](Touch* t, Event*) {
      // The hit test works in the node's own coordinates. Finger 3 at x 250 is outside left, which
      // is 100 wide, but inside right, which starts at x 200.
      const Vec2 p = node->convertTouchToNodeSpace(t);
      const bool hit = Rect({}, node->getContentSize()).containsPoint(p);
      if (hit) _log.push_back(name + ":began " + std::to_string(t->getId()));
      // Claiming only on a hit matters because the listener swallows: a claim outside the node
      // would keep the touch from the other layer.
      return hit;
    };
    l->onTouchMoved = [this, name = std::string(name)](Touch* t, Event*) {
      _log.push_back(name + ":moved " + std::to_string(t->getId()));
    };
    l->onTouchEnded = [this, name = std::string(name)](Touch* t, Event*) {
      _log.push_back(name + ":ended " + std::to_string(t->getId()));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
  }
  director()->queueTouchBegan(3, {250, 50});
  director()->queueTouchBegan(7, {50, 50});
  director()->queueTouchMoved(7, {60, 50});
  director()->queueTouchMoved(3, {260, 50});
  director()->queueTouchEnded(7, {60, 50});
  director()->queueTouchMoved(7, {70, 50});  // lifted already: nobody hears it
  director()->queueTouchEnded(3, {260, 50});
  // All seven events wait in the queue until this step, so the log also shows that the two
  // fingers' events keep the order in which they were queued.
  step();
  EXPECT_EQ(takeLog(), (Log{"right:began 3", "left:began 7", "left:moved 7", "right:moved 3",
                            "left:ended 7", "right:ended 3"}));
  EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

TEST_F(InputDispatch, ASecondDownOfAFingerStillDownEndsTheFirstTouch) {
  Node* pad = layer();
  listen(pad, "pad");
  touchDown({1, 1});
  // The same finger goes down again without a lift. The first touch is closed with a cancel before
  // the new one begins, so one active touch remains instead of two.
  touchDown({2, 2});
  EXPECT_EQ(takeLog(), (Log{"pad:began", "pad:cancelled", "pad:began"}));
  EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
}

TEST_F(InputDispatch, TouchRemembersWhereItStartedAndWas) {
  Node* pad = layer();
  auto* l = listen(pad, "pad");
  Touch seen;
  // Copies the whole touch, so its values can be checked after the callback. The second move
  // overwrites the first, which leaves a previous point of (15, 25) and a delta of (40 - 15, 30 -
  // 25) = (25, 5).
  l->onTouchMoved = [&](Touch* t, Event*) { seen = *t; };
  touchDown({10, 20});
  touchMove({15, 25});
  touchMove({40, 30});
  EXPECT_EQ(seen.getStartLocation(), Vec2(10, 20));
  EXPECT_EQ(seen.getPreviousLocation(), Vec2(15, 25));
  EXPECT_EQ(seen.getLocation(), Vec2(40, 30));
  EXPECT_EQ(seen.getDelta(), Vec2(25, 5));
}

TEST_F(InputDispatch, EveryKeyboardListenerOnStageHearsPressAndRelease) {
  Node* a = layer();
  Node* b = layer(1);
  RefPtr<Node> offStage(Node::create());
  // The third node never joins the scene, so its listener is registered but must add nothing to
  // the log.
  for (Node* n : {a, b, offStage.get()}) {
    auto* keys = EventListenerKeyboard::create();
    const std::string name = n == a ? "a" : n == b ? "b" : "off";
    keys->onKeyPressed = [this, name](int code, Event*) {
      _log.push_back(name + " down " + std::to_string(code));
    };
    keys->onKeyReleased = [this, name](int code, Event*) {
      _log.push_back(name + " up " + std::to_string(code));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, n);
  }
  // One call gives a press and a release. Both listeners hear the press, the one with the higher z
  // first, before either hears the release.
  pressKey(KeyCode::Back);
  EXPECT_EQ(takeLog(), (Log{"b down 6", "a down 6", "b up 6", "a up 6"}));
}

TEST_F(InputDispatch, FixedPrioritiesWrapTheSceneGraph) {
  Node* n = layer();
  listen(n, "graph", {false});
  // The listeners are registered out of order but called by ascending number. Those of the scene
  // graph come after the negative priorities and before the positive ones, and as every listener
  // refuses, the touch reaches them all.
  for (int priority : {5, -2, 1, -9}) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, priority](Touch*, Event*) {
      _log.push_back("fixed " + std::to_string(priority));
      return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(l, priority);
  }
  touchDown({1, 1});
  EXPECT_EQ(takeLog(), (Log{"fixed -9", "fixed -2", "graph:began", "fixed 1", "fixed 5"}));
}

TEST_F(InputDispatch, DisabledListenerIsSkippedAndDoubleRegistrationRefused) {
  Node* n = layer();
  auto* l = listen(n, "n");
  l->setEnabled(false);
  // The listener already belongs to n, so this second registration has no effect and the count
  // stays at 1. A disabled listener still counts as registered.
  dispatcher()->addEventListenerWithSceneGraphPriority(l, layer(1));
  EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
  touchDown({1, 1});
  EXPECT_TRUE(takeLog().empty());
  l->setEnabled(true);
  touchDown({1, 1}, 1);
  EXPECT_EQ(takeLog(), (Log{"n:began"}));
}

}  // namespace
