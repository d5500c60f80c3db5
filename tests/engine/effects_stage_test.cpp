/*
 * Plays skeletons and particle systems as children of a running scene, where director frames alone
 * move them on. Before each test body the shared director is reset, a fresh scene is started and
 * one frame is played; afterwards the scene is let go before the director is reset. The tests
 * count frames by hand and compare the counts with completion listeners, particle counts and weak
 * references.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/Skeleton.h"
#include "engine/scene/Scene.h"
#include "tests/engine/effects_fixture.h"

namespace {

using effectstest::framesFor;


// On stage the effects run from the director's frames, with no call from the game.
class EffectsOnStageTest : public effectstest::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    _director = eng::Director::getInstance();
    _director->reset();
    _scene = eng::Scene::create();
    _director->runWithScene(_scene.get());
    frame();
  }
  void TearDown() override {
    _scene.reset();
    _director->reset();
    EffectsTest::TearDown();
  }
  void frame() { _director->mainLoop(eng::Director::FrameTime); }

  eng::Director* _director = nullptr;
  eng::RefPtr<eng::Scene> _scene;
};

TEST_F(EffectsOnStageTest, OpeningSkeletonCompletesKaichangInItsFrame) {
  eng::Skeleton* s = eng::Skeleton::createWithFile("qiuyou_kaichnag.json", "qiuyou_kaichnag.atlas");
  s->addAnimation(0, "kaichang", false, 0);
  s->addAnimation(0, "daiji", true, 0);
  const float duration = s->findAnimation("kaichang")->duration;
  int completedAt = 0, timerAt = 0;
  int frames = 0;
  s->setAnimationCompleteListener([&](const std::string& name, int) {
    if (name == "kaichang") completedAt = frames;
  });
  _scene->addChild(s, 2);
  // An engine timer of the same length started at the same moment is the reference.
  _scene->scheduleOnce([&](float) { timerAt = frames; }, duration, "reference");
  // Both callbacks capture frames by reference, so each records the number of the frame it ran in.
  // Counting from 1 leaves 0 to mean that a callback never fired.
  for (frames = 1; frames <= framesFor(duration) + 5; ++frames) frame();
  ASSERT_GT(timerAt, 0);
  EXPECT_EQ(completedAt, timerAt);
}

TEST_F(EffectsOnStageTest, SkeletonStopsWhenRemovedAndResumesWhenAddedAgain) {
  // The test's own reference keeps the skeleton alive while no parent holds it.
  eng::RefPtr<eng::Skeleton> s = eng::Skeleton::createWithFile("guanka1.json", "guanka1.atlas");
  s->setAnimation(0, "xuanze", true);
  int completions = 0;
  s->setCompleteListener([&](int, int) { ++completions; });
  const int loop = framesFor(s->findAnimation("xuanze")->duration);
  _scene->addChild(s.get());
  for (int f = 0; f <= loop; ++f) frame();
  EXPECT_EQ(completions, 1);
  s->removeFromParent();
  // Three loops' worth of frames would add completions if the skeleton still ran off stage.
  for (int f = 0; f < 3 * loop; ++f) frame();
  EXPECT_EQ(completions, 1);
  _scene->addChild(s.get());
  for (int f = 0; f <= loop; ++f) frame();
  EXPECT_EQ(completions, 2);
}

TEST_F(EffectsOnStageTest, FinishedBurstLeavesTheSceneAndIsFreed) {
  eng::ParticleSystem* ps = eng::ParticleSystem::create("cloth_stars.plist");
  ps->setAutoRemoveOnFinish(true);
  eng::WeakRef<eng::ParticleSystem> weak(ps);
  _scene->addChild(ps, 100);
  frame();
  frame();
  ASSERT_GT(ps->getParticleCount(), 0);
  int frames = 0;
  // The bound of 600 frames turns a burst that never ends into a failed check rather than a hang.
  while (weak && frames < 60 * 10) {
    frame();
    ++frames;
  }
  EXPECT_FALSE(weak);
  EXPECT_EQ(_scene->getChildrenCount(), 0u);
}

TEST_F(EffectsOnStageTest, EndlessFireKeepsBurningUntilRemoved) {
  eng::ParticleSystem* fire = eng::ParticleSystem::create("fire.plist");
  fire->setAutoRemoveOnFinish(true);
  eng::WeakRef<eng::ParticleSystem> weak(fire);
  _scene->addChild(fire);
  // With auto-removal on, a fire that counted as finished in these 1800 frames would have left the
  // scene.
  for (int f = 0; f < 60 * 30; ++f) frame();
  ASSERT_TRUE(weak);
  EXPECT_TRUE(fire->isActive());
  EXPECT_GT(fire->getParticleCount(), 0);
  fire->removeFromParent();
  frame();
  EXPECT_FALSE(weak);
}

}  // namespace
