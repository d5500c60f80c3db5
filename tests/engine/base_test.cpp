/*
 * Tests the engine's reference counting, random numbers and affine transforms. The ownership tests
 * count Probe destructions to see exactly when an object dies: at the drain, on release, or when
 * the last RefPtr lets go. The random tests compare with the C library and check the range limits.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"

namespace {

// Adds one to the caller's counter when destroyed, so the counter must outlive the object.
struct Probe : eng::Ref {
  explicit Probe(int* destroyed) : _destroyed(destroyed) {}
  ~Probe() override { ++*_destroyed; }
  int* _destroyed;
};

TEST(Ref, AutoreleasedObjectLivesUntilDrain) {
  int destroyed = 0;
  auto* p = new Probe(&destroyed);
  p->autorelease();
  EXPECT_EQ(destroyed, 0);
  eng::AutoreleasePool::drain();
  EXPECT_EQ(destroyed, 1);
}

TEST(Ref, RetainedObjectSurvivesDrain) {
  int destroyed = 0;
  eng::RefPtr<Probe> keep;
  {
    auto* p = new Probe(&destroyed);
    p->autorelease();
    keep = p;
  }
  eng::AutoreleasePool::drain();
  EXPECT_EQ(destroyed, 0);
  keep.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(WeakRef, ReadsNullOnceObjectIsGone) {
  int destroyed = 0;
  auto* p = new Probe(&destroyed);
  eng::WeakRef<Probe> a(p);
  eng::WeakRef<Probe> b = a;
  EXPECT_EQ(a.get(), p);
  // Gives up the reference held since new, which destroys the object at once.
  p->release();
  EXPECT_EQ(a.get(), nullptr);
  EXPECT_EQ(b.get(), nullptr);
  eng::WeakRef<Probe> c = b;  // copying a dead reference stays dead
  EXPECT_FALSE(c);
}

TEST(Random, MatchesLrand48Sequence) {
  for (long seed : {1L, 42L, 123456789L}) {
    eng::Random r(seed);
    srand48(seed);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(r.lrand48(), ::lrand48()) << "seed " << seed;
  }
}

TEST(Random, RandomIntStaysInClosedRange) {
  eng::Random r(7);
  bool sawLo = false, sawHi = false;
  // With six possible values, 2000 draws make missing either end practically impossible.
  for (int i = 0; i < 2000; ++i) {
    int v = r.randomInt(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    sawLo |= v == -2;
    sawHi |= v == 3;
  }
  EXPECT_TRUE(sawLo && sawHi);
  EXPECT_EQ(r.randomInt(5, 5), 5);
}

TEST(Affine, InverseUndoesTransform) {
  // The four factors have determinant 0.5 * 0.3 + 0.8 * 1.2 = 1.11, so an inverse exists.
  eng::Affine t{0.5f, 0.8f, -1.2f, 0.3f, 10, -4};
  eng::Vec2 p(3, 7);
  eng::Vec2 q = t.inverse().apply(t.apply(p));
  EXPECT_NEAR(q.x, p.x, 1e-4);
  EXPECT_NEAR(q.y, p.y, 1e-4);
}

}  // namespace
