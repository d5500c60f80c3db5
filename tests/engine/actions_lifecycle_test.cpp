// Actions against their node's life: removal, callbacks that remove or restart, pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions_frames.h"

namespace eng {
namespace {

using test::Frames;

TEST(ActionLifecycle, RemovingTheNodeStopsItsActions) {
  Frames f;
  Node* node = f.runningNode();
  int calls = 0;
  WeakRef<Node> watch(node);
  f.step([&] {
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
  });
  f.run(9);
  const Vec2 reached = node->getPosition();
  EXPECT_GT(reached.x, 0);
  f.step([&] { node->removeFromParent(); });
  EXPECT_EQ(watch.get(), nullptr);  // gone at the end of the frame it was removed in
  f.run(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node),
            0u);
}

TEST(ActionLifecycle, NodeRemovingItselfInsideASequence) {
  struct Case {
    const char* name;
    bool useRemoveSelf;
  };
  for (const Case& c : {Case{"call that removes", false}, Case{"remove self", true}}) {
    SCOPED_TRACE(c.name);
    Frames f;
    Node* node = f.runningNode();
    WeakRef<Node> watch(node);
    Node* parent = f.root();
    std::vector<int> after;
    f.step([&] {
      FiniteTimeAction* removal = c.useRemoveSelf
                                      ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                      : CallFunc::create([node] { node->removeFromParent(); });
      node->runAction(Sequence::create(
          DelayTime::create(0.1f), removal,
          CallFunc::create([&after, &f, node] {
            // Still valid here: destruction waits for the end of the frame.
            after.push_back(f.frame() + int(node->getParent() != nullptr));
          }),
          MoveBy::create(1, {100, 0}), CallFunc::create([&after] { after.push_back(-1); })));
    });
    f.run(5);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    f.step();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(watch.get(), nullptr);
    f.run(90);
    // The call right after the removal runs in that frame; nothing timed after it ever does.
    EXPECT_EQ(after, std::vector<int>{f.frame() - 90});
  }
}

TEST(ActionLifecycle, CallbackThatStopsItsOwnActions) {
  Frames f;
  Node* node = f.runningNode();
  f.step([&] {
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([node] { node->stopAllActions(); }),
                                     MoveBy::create(0.5f, {50, 0})));
  });
  f.run(60);
  EXPECT_EQ(node->getPosition(), Vec2());
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(ActionLifecycle, CallbackStartingNewActionsCountsThemFromItsFrame) {
  Frames f;
  Node* node = f.runningNode();
  int endFrame = -1;
  int startFrame = -1;
  f.step([&] {
    node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
      startFrame = f.frame();
      node->runAction(Sequence::create(MoveTo::create(0.3f, {1, 1}),
                                       CallFunc::create([&] { endFrame = f.frame(); })));
    })));
  });
  f.run(40);
  EXPECT_EQ(startFrame, 1 + 12);
  EXPECT_EQ(endFrame, startFrame + 18);
}

TEST(ActionLifecycle, RestartingTheRunningSequenceFromItsOwnCall) {
  Frames f;
  Node* node = f.runningNode();
  RefPtr<Action> loop;
  int calls = 0;
  loop = Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
    if (++calls > 3) return;
    node->stopAction(loop.get());
    node->runAction(loop.get());  // the same action again, from the start
  }));
  f.step([&] { node->runAction(loop.get()); });
  f.run(5);
  EXPECT_EQ(calls, 0);
  f.step();
  EXPECT_EQ(calls, 1);
  // Restarted in frame 7 (from a callback of the action update), so 6 frames to each run.
  f.run(30);
  EXPECT_EQ(calls, 4);
  loop.reset();
}

TEST(ActionLifecycle, PausingATargetHoldsItsTimeAndNoOtherTarget) {
  Frames f;
  Node* held = f.runningNode();
  Node* free = f.runningNode();
  int heldEnd = -1, freeEnd = -1;
  f.step([&] {
    held->runAction(Sequence::create(DelayTime::create(0.5f),
                                     CallFunc::create([&] { heldEnd = f.frame(); })));
    free->runAction(Sequence::create(DelayTime::create(0.5f),
                                     CallFunc::create([&] { freeEnd = f.frame(); })));
  });
  f.run(9);
  f.step([&] { held->pause(); });
  f.run(9);
  f.step([&] { held->resume(); });
  f.run(60);
  EXPECT_EQ(freeEnd, 31);
  // Ten frames paused, the first counting nothing, and the resume frame counting nothing too.
  EXPECT_EQ(heldEnd, 31 + 11);
}

TEST(ActionLifecycle, ActionsOfANodeNotYetOnStageWaitForIt) {
  Frames f;
  RefPtr<Node> node = Node::create();
  node->runAction(MoveTo::create(0.1f, {10, 0}));
  f.run(20);
  EXPECT_EQ(node->getPosition(), Vec2());
  f.step([&] { f.runningNode()->addChild(node.get()); });
  f.run(5);
  EXPECT_LT(node->getPositionX(), 10);
  f.step();
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST(ActionManagerBookkeeping, TagsCountsAndDoubleAdds) {
  Frames f;
  Node* node = f.runningNode();
  ActionManager& manager = *Director::getInstance()->getActionManager();
  auto* move = MoveBy::create(1, {1, 0});
  move->setTag(7);
  auto* wait = DelayTime::create(1);
  node->runAction(move);
  node->runAction(wait);
  node->runAction(move);  // refused: already running
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  EXPECT_EQ(node->getActionByTag(7), move);
  EXPECT_EQ(node->getActionByTag(8), nullptr);
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  manager.addAction(nullptr, node, false);
  manager.addAction(wait, nullptr, false);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  f.run(60);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Many targets whose actions start interleaved and end in bulk: the survivors still step in
// the order they were added, across targets, and each target still knows exactly its own.
TEST(ActionManagerBookkeeping, BulkRemovalKeepsOrderAndCountsPerTarget) {
  Frames f;
  constexpr int Nodes = 300;
  std::vector<Node*> nodes;
  for (int i = 0; i < Nodes; ++i) nodes.push_back(f.runningNode());
  std::vector<int> order;
  // Two rounds, so every node's actions are spread through the list.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < Nodes; ++i) {
      const int id = round * Nodes + i;
      auto* every = RepeatForever::create(Sequence::create(
          CallFunc::create([&order, id] { order.push_back(id); }), DelayTime::create(0.01f)));
      every->setTag(round);
      nodes[i]->runAction(every);
    }
  }
  f.run(2);
  // Every third node loses all; the second round's action of every odd node goes by tag.
  for (int i = 0; i < Nodes; ++i) {
    if (i % 3 == 0) nodes[i]->stopAllActions();
    else if (i % 2 == 1) nodes[i]->stopActionByTag(1);
  }
  std::vector<int> expected;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < Nodes; ++i)
      if (i % 3 != 0 && !(round == 1 && i % 2 == 1)) expected.push_back(round * Nodes + i);
  order.clear();
  f.step();
  // A 0.01 s loop calls twice in a 1/60 s frame: the order of the calls is what counts.
  order.erase(std::unique(order.begin(), order.end()), order.end());
  EXPECT_EQ(order, expected);

  for (int i = 0; i < Nodes; ++i) {
    const std::size_t left = i % 3 == 0 ? 0u : i % 2 == 1 ? 1u : 2u;
    ASSERT_EQ(nodes[i]->getNumberOfRunningActions(), left) << "node " << i;
    EXPECT_EQ(nodes[i]->getActionByTag(1) != nullptr, left == 2) << "node " << i;
  }
  // A node that lost everything starts afresh, after everything already running.
  nodes[0]->runAction(CallFunc::create([&order] { order.push_back(-1); }));
  order.clear();
  f.step();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), -1);
  EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0u);
}

// A node destroyed with actions still running in a manager that is not the director's: its
// entries end with it, and a node made afterwards, even at the same address, starts with none.
TEST(ActionManagerBookkeeping, TargetGoneWithoutCleanupLeavesNothingBehind) {
  Frames f;
  ActionManager manager;
  for (int i = 0; i < 20; ++i) {
    RefPtr<Node> node = Node::create();
    manager.addAction(MoveBy::create(1, {1, 0}), node.get(), false);
    manager.addAction(MoveBy::create(1, {0, 1}), node.get(), true);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 2u);
    EXPECT_FALSE(manager.isTargetPaused(node.get()));  // the second joined the first's state
    node.reset();
    AutoreleasePool::drain();
    RefPtr<Node> next = Node::create();
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(next.get()), 0u) << "round " << i;
    manager.update(Director::FrameTime);
    AutoreleasePool::drain();
  }
}

}  // namespace
}  // namespace eng
