// Steady frames of timers, updates and actions allocate nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/actions/Actions.h"
#include "tests/engine/actions_frames.h"

namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace eng {
namespace {

TEST(SchedulerSteadyFrames, AllocateNothing) {
  test::Frames f;
  int calls = 0;
  for (int i = 0; i < 8; ++i) {
    Node* node = f.runningNode();
    node->schedule([&calls](float) { ++calls; }, 0.1f, "blink");
    node->schedule([&calls](float) { ++calls; }, "poll");
    node->scheduleUpdate();
    node->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(0.2f, {5, 0}), EaseBackOut::create(ScaleTo::create(0.1f, 1.1f)),
        CallFunc::create([&calls] { ++calls; }), MoveBy::create(0.2f, {-5, 0}))));
    node->runAction(RepeatForever::create(Spawn::create(FadeTo::create(0.3f, 10), DelayTime::create(0.5f))));
  }
  f.run(60);  // every vector at its working size
  gAllocations = 0;
  gCounting = true;
  f.run(600);
  gCounting = false;
  EXPECT_EQ(gAllocations, 0);
  EXPECT_GT(calls, 600 * 8);
}

// A one-shot timer started again and again, as a blink or a face change is, reuses the storage
// of the ones that ended.
TEST(SchedulerSteadyFrames, OneShotTimersStartedAgainAllocateNothing) {
  test::Frames f;
  Node* node = f.runningNode();
  int frames = 0, fired = 0;
  node->schedule(
      [&](float) {
        if (++frames % 5 == 0) node->scheduleOnce([&fired](float) { ++fired; }, 0.02f, "blink");
      },
      "poll");
  f.run(60);
  gAllocations = 0;
  gCounting = true;
  f.run(600);
  gCounting = false;
  EXPECT_EQ(gAllocations, 0);
  EXPECT_GE(fired, 600 / 5 - 1);
}

}  // namespace
}  // namespace eng
