// Where actions live and how a frame reaches them: the slab pool, the repeats that step their
// action's class inline, and the manager's entries against actions and nodes that come and go
// in the middle of a step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/SlabPool.h"
#include "tests/engine/actions_frames.h"

namespace eng {
namespace {

constexpr float Frame = 1 / 60.0f;

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Every size class: two cells made one after the other lie side by side; a freed cell is the
// next one handed out in its class and in no other.
TEST(SlabPool, CellsOfEachSizeLieSideBySideAndFreedOnesComeBackFirst) {
  for (std::size_t size : {std::size_t(1), std::size_t(8), std::size_t(9), std::size_t(56),
                           std::size_t(64), std::size_t(72), std::size_t(200), std::size_t(256)}) {
    SCOPED_TRACE(size);
    SlabPool pool;
    const std::size_t cell = SlabPool::cellSize(size);
    EXPECT_GE(cell, size);
    void* a = pool.allocate(size);
    void* b = pool.allocate(size);
    EXPECT_EQ(address(a) % SlabPool::Granule, 0u);
    EXPECT_EQ(address(b), address(a) + cell);
    EXPECT_EQ(pool.cellsInUse(), 2u);
    std::memset(a, 0xab, size);  // the whole request is writable
    std::memset(b, 0xcd, size);
    pool.deallocate(a, size);
    EXPECT_EQ(pool.cellsInUse(), 1u);
    void* other = pool.allocate(size + SlabPool::Granule);  // the next class up
    EXPECT_NE(other, a);
    void* again = pool.allocate(size);
    EXPECT_EQ(again, a);
    EXPECT_EQ(static_cast<unsigned char*>(b)[size - 1], 0xcd);  // untouched by the reuse
    pool.deallocate(again, size);
    pool.deallocate(b, size);
    pool.deallocate(other, size + SlabPool::Granule);
    EXPECT_EQ(pool.cellsInUse(), 0u);
  }
}

TEST(SlabPool, FullSlabsAreFollowedByNewOnesAndLargeRequestsGoToTheHeap) {
  SlabPool pool;
  constexpr std::size_t Size = 64;
  const std::size_t count = SlabPool::SlabBytes / Size + 3;
  std::vector<std::uint32_t*> cells;
  for (std::size_t i = 0; i < count; ++i) {
    auto* p = static_cast<std::uint32_t*>(pool.allocate(Size));
    for (std::size_t w = 0; w < Size / 4; ++w) p[w] = std::uint32_t(i);
    cells.push_back(p);
  }
  EXPECT_EQ(pool.slabCount(), 2u);
  for (std::size_t i = 0; i < count; ++i)  // no two cells overlap
    for (std::size_t w = 0; w < Size / 4; ++w) ASSERT_EQ(cells[i][w], i) << "cell " << i;
  for (std::uint32_t* p : cells) pool.deallocate(p, Size);
  for (std::size_t i = 0; i < count; ++i) cells[i] = static_cast<std::uint32_t*>(pool.allocate(Size));
  EXPECT_EQ(pool.slabCount(), 2u);  // the freed cells were enough
  for (std::uint32_t* p : cells) pool.deallocate(p, Size);

  void* big = pool.allocate(SlabPool::Largest + 1);
  std::memset(big, 1, SlabPool::Largest + 1);
  EXPECT_EQ(pool.cellsInUse(), 0u);
  EXPECT_EQ(pool.slabCount(), 2u);
  pool.deallocate(big, SlabPool::Largest + 1);
}

// Actions take their cells from the action pool and give them back when released; the
// sanitizer build leaves them on the plain heap, where its quarantine sees a late use.
TEST(ActionPool, ActionsTakeCellsAndGiveThemBack) {
  const std::size_t before = actionPool().cellsInUse();
  {
    RefPtr<RepeatForever> spin = RepeatForever::create(RotateBy::create(1, 360));
    RefPtr<Sequence> seq = Sequence::create(DelayTime::create(1), CallFunc::create([] {}));
    AutoreleasePool::drain();
#ifdef SCHOOLTRIP_ASAN
    EXPECT_EQ(actionPool().cellsInUse(), before);
#else
    EXPECT_EQ(actionPool().cellsInUse(), before + 5);
#endif
  }
  AutoreleasePool::drain();
  EXPECT_EQ(actionPool().cellsInUse(), before);
}

// A RepeatForever of a turn or a move steps its action inline; it must land on exactly what
// the general loop (its step(), which goes through the virtual calls) does, frame by frame,
// across the ends of the runs and with frames of uneven length.
TEST(RepeatForeverOf, StepsExactlyAsTheGeneralLoop) {
  struct Case {
    const char* name;
    FiniteTimeAction* (*make)();
  };
  const Case cases[] = {
      {"rotate by", [] { return static_cast<FiniteTimeAction*>(RotateBy::create(0.35f, 90)); }},
      {"rotate by skewed",
       [] { return static_cast<FiniteTimeAction*>(RotateBy::create(0.2f, 30, -45)); }},
      {"rotate to", [] { return static_cast<FiniteTimeAction*>(RotateTo::create(0.3f, 200)); }},
      {"move by", [] { return static_cast<FiniteTimeAction*>(MoveBy::create(0.25f, {7, -3})); }},
      {"move to", [] { return static_cast<FiniteTimeAction*>(MoveTo::create(0.4f, {50, 20})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<Node> inlineNode = Node::create(), generalNode = Node::create();
    RefPtr<RepeatForever> inlineLoop = RepeatForever::create(c.make());
    RefPtr<RepeatForever> generalLoop = RepeatForever::create(c.make());
    EXPECT_NE(dynamic_cast<RepeatForever*>(inlineLoop.get()), nullptr);
    inlineLoop->startWithTarget(inlineNode.get());
    generalLoop->startWithTarget(generalNode.get());
    for (int i = 0; i < 200; ++i) {
      const double dt = i % 7 == 3 ? 0.1 : i % 5 == 0 ? 0 : Frame;
      EXPECT_FALSE(inlineLoop->advance(dt));
      generalLoop->step(dt);
      ASSERT_EQ(inlineNode->getRotationSkewX(), generalNode->getRotationSkewX()) << "frame " << i;
      ASSERT_EQ(inlineNode->getRotationSkewY(), generalNode->getRotationSkewY()) << "frame " << i;
      ASSERT_EQ(inlineNode->getPosition().x, generalNode->getPosition().x) << "frame " << i;
      ASSERT_EQ(inlineNode->getPosition().y, generalNode->getPosition().y) << "frame " << i;
      ASSERT_EQ(inlineLoop->getElapsed(), generalLoop->getElapsed());
    }
    EXPECT_NE(inlineNode->getRotationSkewX() + inlineNode->getPosition().x, 0);  // it moved
    inlineLoop->stop();
    generalLoop->stop();
  }
  AutoreleasePool::drain();
}

// Game code keeps an action (a blink it reruns): it outlives the frames it ran in, the manager
// that ran it, and runs again, from where its node then stands, in another manager.
TEST(ActionStorage, AnActionKeptByTheGameOutlivesItsFramesAndItsManager) {
  RefPtr<Node> node = Node::create();
  RefPtr<RotateBy> turn = RotateBy::create(0.1f, 90);
  ActionManager other;
  {
    ActionManager first;
    first.addAction(turn.get(), node.get(), false);
    AutoreleasePool::drain();
    for (int i = 0; i < 10; ++i) first.update(Frame);
    EXPECT_EQ(first.getNumberOfRunningActions(), 0u);
    EXPECT_EQ(turn->getReferenceCount(), 1);  // the manager let go; the game's hold remains
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    first.addAction(turn.get(), node.get(), false);  // again, from 90
    first.update(Frame);
    first.update(Frame);
    EXPECT_GT(node->getRotation(), 90);
    EXPECT_EQ(turn->getReferenceCount(), 2);
  }  // destroyed while the turn runs in it
  EXPECT_EQ(turn->getReferenceCount(), 1);
  const float stood = node->getRotation();
  other.addAction(turn.get(), node.get(), false);
  EXPECT_EQ(other.getNumberOfRunningActionsInTarget(node.get()), 1u);
  for (int i = 0; i < 10; ++i) other.update(Frame);
  EXPECT_FLOAT_EQ(node->getRotation(), stood + 90);
  other.addAction(turn.get(), node.get(), false);
  other.removeAction(turn.get());  // found by its entry in this manager
  EXPECT_EQ(other.getNumberOfRunningActions(), 0u);
  EXPECT_EQ(turn->getReferenceCount(), 1);
}

// What a step may do to the manager's entries: end its own action (whose only owner is the
// manager), destroy its own node, pause and resume other targets. Each leaves the entries,
// the pool and the other targets as if it had happened between frames.
TEST(ActionStorage, StepsThatEndTheirActionOrNodeOrPauseOthers) {
  const std::size_t cellsBefore = actionPool().cellsInUse();
  ActionManager manager;
  RefPtr<Node> steady = Node::create(), paused = Node::create();
  Node* doomed = Node::create();
  doomed->retain();  // the one hold, dropped by its own action's step
  AutoreleasePool::drain();
  WeakRef<Node> doomedWatch(doomed);
  manager.addAction(RepeatForever::create(RotateBy::create(1, 360)), steady.get(), false);
  manager.addAction(MoveBy::create(1, {60, 0}), paused.get(), false);
  Action* selfRemoving = nullptr;
  int selfRuns = 0;
  selfRemoving = Sequence::create(CallFunc::create([&] {
                                    ++selfRuns;
                                    manager.removeAction(selfRemoving);
                                    manager.pauseTarget(paused.get());
                                  }),
                                  MoveBy::create(1, {0, 100}));
  manager.addAction(selfRemoving, steady.get(), false);
  int doomedRuns = 0;
  manager.addAction(Sequence::create(DelayTime::create(2 * Frame), CallFunc::create([&] {
                                       ++doomedRuns;
                                       doomed->release();
                                     }),
                                     RotateBy::create(1, 90)),
                    doomed, false);
  manager.addAction(MoveBy::create(1, {5, 5}), doomed, false);
  AutoreleasePool::drain();
  manager.update(Frame);  // frame 1: the call ends its own sequence and pauses a target
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(steady->getPosition().y, 0);
  EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(steady.get()), 1u);
  const float pausedAt = paused->getPosition().x;
  for (int i = 0; i < 3; ++i) manager.update(Frame);  // the doomed node goes in frame 3
  EXPECT_EQ(doomedRuns, 1);
  EXPECT_EQ(doomedWatch.get(), nullptr);
  EXPECT_EQ(manager.getNumberOfRunningActions(), 2u);
  EXPECT_EQ(paused->getPosition().x, pausedAt);
  manager.resumeTarget(paused.get());  // counts from the frame that follows
  manager.update(Frame);
  EXPECT_EQ(paused->getPosition().x, pausedAt);
  manager.update(Frame);
  EXPECT_FLOAT_EQ(paused->getPosition().x, pausedAt + 1);
  EXPECT_EQ(selfRuns, 1);
  manager.removeAllActionsFromTarget(steady.get());
  manager.removeAllActionsFromTarget(paused.get());
  AutoreleasePool::drain();
  EXPECT_EQ(actionPool().cellsInUse(), cellsBefore);
}

}  // namespace
}  // namespace eng
