// The extinguisher: a fire steps down a quarter per spray, never while a step is running; one
// spray emitter for as long as the spray stays on the fires; the last fire closes the step even
// when the finger has already let go.
#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "tests/game/fire/fire_fixture.h"

namespace {

class FireExtinguisherTest : public firetest::FireFixture {};

TEST_F(FireExtinguisherTest,
       StartsWithOnlyTheExtinguisherOpenAndTheBoxSlidingInAfterTheIllustration) {
  LevelFour* l = openLevel<LevelFour>(LevelFour::HouseIndex);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(LevelFour::gameLevelFour.get(), l);
  EXPECT_FLOAT_EQ(l->getToolBoxNode()->getPositionX(), 10);
  EXPECT_FALSE(LevelFour::isGrey(tool("miehuoqi")));
  for (const char* closed : {"yangqizhao", "maojin", "zhentong", "dress"}) {
    EXPECT_EQ(tool(closed)->getColor(), LevelFour::Grey) << closed;
  }
  EXPECT_EQ(mouth(), "nanshou_mouth_teacher_renwu.png");
  eng::Node* dress = role("dress_teacher");
  ASSERT_EQ(dress->getChildrenCount(), 1u);
  EXPECT_EQ(static_cast<eng::Sprite*>(dress->getChildren().front())->getTexture()->getName(),
            "po_dress_teacher.png");
  // Touches before the illustration closes pick nothing.
  tap(centreOf(tool("miehuoqi")));
  EXPECT_EQ(l->getClickTargetNode(), nullptr);
  closeChaHua();
  stepSeconds(0.6);
  EXPECT_EQ(l->getToolBoxNode()->getPosition(), l->getToolBoxHome());
}

TEST_F(FireExtinguisherTest, AFireStepsOnlyWhenItsLastStepHasEnded) {
  start();
  lift("miehuoqi");
  eng::Node* fire = level()->getFire(0);
  ASSERT_NE(fire, nullptr);
  // Sprays every 0.1 s for a second: only two steps fit in it.
  for (int i = 0; i < 10; ++i) {
    touchMove(sprayAt(0) + eng::Vec2(float(i % 2), 0));
    stepSeconds(0.1);
  }
  stepSeconds(0.5);
  EXPECT_FLOAT_EQ(fire->getScale(), 0.5f);
  spray(0);
  EXPECT_FLOAT_EQ(fire->getScale(), 0.25f);
  EXPECT_TRUE(loopPlaying("miehuoqi.mp3"));
  spray(0, 1);
  EXPECT_EQ(level()->getFire(0), nullptr);
  EXPECT_FALSE(loopPlaying("miehuoqi.mp3"));
  EXPECT_GE(countAudio("effect", "play buttonclothes.mp3"), 1);
  EXPECT_NE(level()->getFire(1), nullptr);
  EXPECT_TRUE(level()->isFireBurning());
}

TEST_F(FireExtinguisherTest, AFireThatDidNotStartAtExactlyOneStillGoesOutInFourSprays) {
  start();
  // A layout saved with a hair of float drift must not leave a fire that can never go out.
  level()->getFire(0)->setScale(0.9999f);
  lift("miehuoqi");
  for (int i = 0; i < 3; ++i) spray(0, i % 2);
  ASSERT_NE(level()->getFire(0), nullptr);
  spray(0, 1);
  EXPECT_EQ(level()->getFire(0), nullptr);
}

TEST_F(FireExtinguisherTest, OneSprayEmitterAsLongAsTheSprayStaysOnTheFires) {
  start();
  lift("miehuoqi");
  for (int i = 0; i < 40; ++i) {
    touchMove(sprayAt(0) + eng::Vec2(float(i % 3), 0));
    ASSERT_EQ(level()->sprayEmitterCount(), 1) << "move " << i;
    stepSeconds(0.05);
  }
  // Off the fire the emitter stops and lets its last puffs fade; back on, one new spray.
  touchMove({400, 150});
  stepSeconds(1.0);
  touchMove(sprayAt(0));
  EXPECT_EQ(level()->sprayEmitterCount(), 1);
}

TEST_F(FireExtinguisherTest, LettingGoDuringTheLastStepStillOpensTheMask) {
  start();
  lift("miehuoqi");
  for (int i = 0; i < 4; ++i) spray(0, i % 2);
  for (int i = 0; i < 3; ++i) spray(1, i % 2);
  touchMove(sprayAt(1));
  stepSeconds(0.1);
  // The finger lets go while the last fire is still shrinking.
  touchUp(sprayAt(1));
  ASSERT_NE(level()->getFire(1), nullptr);
  stepSeconds(0.6);
  EXPECT_EQ(level()->getFire(1), nullptr);
  EXPECT_FALSE(level()->isFireBurning());
  EXPECT_EQ(tool("miehuoqi")->getColor(), LevelFour::Grey);
  EXPECT_TRUE(tool("miehuoqi")->isVisible());
  EXPECT_FALSE(tool("miehuoqi2")->isVisible());
  EXPECT_FALSE(LevelFour::isGrey(tool("yangqizhao")));
  EXPECT_EQ(level()->getDropIcon(), nullptr);
}

TEST_F(FireExtinguisherTest, ReleasedMidwayTheIconTurnsPlainAndTheNextSprayFacesNormalAgain) {
  start();
  lift("miehuoqi");
  spray(0);
  EXPECT_EQ(mouth(), "zhengchang_mouth_teacher_renwu.png");
  touchUp(sprayAt(0));
  eng::Sprite* icon = level()->getDropIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getTexture()->getName(), "_miehuoqi_guanka4.png");
  EXPECT_EQ(icon->getChildrenCount(), 0u);
  EXPECT_FALSE(loopPlaying("miehuoqi.mp3"));
  stepSeconds(0.4);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(tool("miehuoqi")->isVisible());
  EXPECT_FALSE(LevelFour::isGrey(tool("miehuoqi")));
  EXPECT_EQ(mouth(), "nanshou_mouth_teacher_renwu.png");
  lift("miehuoqi");
  EXPECT_EQ(mouth(), "jingya_mouth_teacher_renwu.png");
  spray(0);
  EXPECT_EQ(mouth(), "zhengchang_mouth_teacher_renwu.png");
  EXPECT_FLOAT_EQ(level()->getFire(0)->getScale(), 0.5f);
}

TEST_F(FireExtinguisherTest, TheArrowPointsAtTheFirstBurningFireAndGoesWithTheFirstSpray) {
  start();
  eng::Node* hint = role("TiShi");
  lift("miehuoqi");
  ASSERT_EQ(hint->getChildrenCount(), 1u);
  // It stands beside fire area 1 in window points, whatever the character layout's own place.
  eng::Node* arrow = hint->getChildren().front();
  const eng::Vec2 at = hint->convertToWorldSpace(arrow->getPosition());
  const eng::Vec2 area =
      role("firesize1")->getParent()->convertToWorldSpace(role("firesize1")->getPosition());
  EXPECT_NEAR(at.y, area.y, 1);
  EXPECT_LT(at.x, area.x);
  spray(0);
  EXPECT_EQ(hint->getChildrenCount(), 0u);
}

}  // namespace
