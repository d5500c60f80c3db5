// Real levels, once warm, run their frames and touches without touching the heap: idle seconds
// with the blink and face timers firing, a tool carried about under the finger, a list scrolled.
// Its own program: it replaces operator new to count.
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

#include "game/levels/rescue/LevelSix.h"
#include "tests/game/LevelOne_fixture.h"
#include "tests/game/dressup/dressup_fixture.h"
#include "tests/game/rabbit/rabbit_fixture.h"

namespace {
bool gCounting = false;
long gAllocations = 0;
// Where the first counted allocation came from, printed when a test finds one.
void* gFirstStack[32];
int gFirstDepth = 0;
bool gInTrace = false;

void noteAllocation() {
  if (!gCounting || gInTrace) return;
  if (gAllocations++ == 0) {
    gInTrace = true;
    gFirstDepth = backtrace(gFirstStack, 32);
    gInTrace = false;
  }
}
}  // namespace

void* operator new(std::size_t size) {
  noteAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  noteAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Runs `frames` and gives the allocations they made; the first one's stack goes to stderr.
long allocationsOf(const std::function<void()>& frames) {
  gAllocations = 0;
  gFirstDepth = 0;
  gCounting = true;
  frames();
  gCounting = false;
  if (gAllocations > 0 && gFirstDepth > 0) backtrace_symbols_fd(gFirstStack, gFirstDepth, STDERR_FILENO);
  return gAllocations;
}

// A finger that stays down and circles `centre`, one move a frame.
eng::Vec2 circlePoint(eng::Vec2 centre, int frame) {
  const float a = float(frame) * 0.2f;
  return centre + eng::Vec2(std::cos(a) * 60.0f, std::sin(a) * 60.0f);
}

// The blink and face timers fire every second and draw at random: long enough for every
// kind of change to have happened once before counting, and again while counting.
constexpr double WarmSeconds = 40;
constexpr double IdleSeconds = 8;
constexpr int DragFrames = 60;

class ShoppingSteadyFrames : public leveltest::LevelOneFixture {};

TEST_F(ShoppingSteadyFrames, IdleDragAndScrollAllocateNothing) {
  ASSERT_NE(startShopping(), nullptr);
  stepSeconds(WarmSeconds);
  EXPECT_EQ(allocationsOf([&] { stepSeconds(IdleSeconds); }), 0) << "idle";

  // Goods lifted off the shelf and carried about, away from the cart.
  const int goods = listIds().front();
  const eng::Vec2 from = bringIntoView(goods);
  const eng::Vec2 centre = from - eng::Vec2(60, 0);
  touchDown(from);
  touchMove(from + eng::Vec2(6, 6));
  ASSERT_NE(level()->getDropIcon(), nullptr) << "the goods should be in the hand";
  for (int f = 0; f < DragFrames; ++f) touchMove(circlePoint(centre, f));
  EXPECT_NE(level()->getDropIcon(), nullptr) << "the goods should still be in the hand";
  EXPECT_EQ(allocationsOf([&] {
              for (int f = DragFrames; f < 2 * DragFrames; ++f) touchMove(circlePoint(centre, f));
            }),
            0)
      << "carrying goods";
  touchUp(circlePoint(centre, 2 * DragFrames));
  stepSeconds(1);

  // The aisle dragged sideways and back, grabbed between the shelves' goods.
  const eng::Vec2 grab(_winSize.width / 2, 60);
  const eng::Vec2 before = level()->getAisleView()->getContentOffset();
  auto sideways = [&](int f) { return grab + eng::Vec2(std::sin(float(f) * 0.1f) * 120.0f, 0); };
  touchDown(grab);
  for (int f = 0; f < DragFrames; ++f) touchMove(sideways(f));
  EXPECT_NE(level()->getAisleView()->getContentOffset().x, before.x) << "the aisle should scroll";
  EXPECT_EQ(allocationsOf([&] {
              for (int f = DragFrames; f < 2 * DragFrames; ++f) touchMove(sideways(f));
            }),
            0)
      << "scrolling the aisle";
  touchUp(sideways(2 * DragFrames));
  stepSeconds(1);

  // Taps on the aisle between the goods, each a touch-down and its release.
  EXPECT_EQ(allocationsOf([&] {
              for (int i = 0; i < 10; ++i) {
                tap(grab);
                step(10);
              }
            }),
            0)
      << "tapping the aisle";
}

class RabbitSteadyFrames : public rabbittest::RabbitFixture {};

TEST_F(RabbitSteadyFrames, IdleAndCarryingAToolAllocateNothing) {
  ASSERT_NE(open(), nullptr);
  stepSeconds(WarmSeconds);
  EXPECT_EQ(allocationsOf([&] { stepSeconds(IdleSeconds); }), 0) << "idle";

  // The pliers (the first tool due) lifted and moved about beside the tool box, away from the trap.
  const eng::Vec2 from = centreOf(tool("button_qianzi"));
  const eng::Vec2 centre = from - eng::Vec2(60, 0);
  touchDown(from);
  stepSeconds(0.15);
  touchMove(from + eng::Vec2(6, 6));
  ASSERT_NE(level()->getDropIcon(), nullptr) << "the pliers should be in the hand";
  for (int f = 0; f < DragFrames; ++f) touchMove(circlePoint(centre, f));
  EXPECT_NE(level()->getDropIcon(), nullptr) << "the pliers should still be in the hand";
  EXPECT_EQ(allocationsOf([&] {
              for (int f = DragFrames; f < 2 * DragFrames; ++f) touchMove(circlePoint(centre, f));
            }),
            0)
      << "carrying the pliers";
  touchUp(circlePoint(centre, 2 * DragFrames));
}

class StudioSteadyFrames : public dressuptest::DressUpFixture {};

TEST_F(StudioSteadyFrames, IdleAndFaceChangesAllocateNothing) {
  ASSERT_NE(openStudio(), nullptr);
  // The girl's random faces come seldom, so they are set here as her timer sets them: each once
  // to decode its pictures (a first sight loads, it is not a frame's cost), then again, counted.
  auto everyFace = [&] {
    for (auto face : {&DressUpMediator::GaoXing, &DressUpMediator::JingYa, &DressUpMediator::MouthZhengChang}) {
      (level()->*face)();
      stepSeconds(1);
    }
  };
  everyFace();
  stepSeconds(WarmSeconds);
  EXPECT_EQ(allocationsOf([&] { stepSeconds(IdleSeconds); }), 0) << "idle";
  EXPECT_EQ(allocationsOf([&] {
              everyFace();
              everyFace();
            }),
            0)
      << "changing faces";
}

}  // namespace
