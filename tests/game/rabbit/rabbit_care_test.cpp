// The care half of the rabbit level: eye drops, the brush, the meals and the reward badges.
#include "game/core/ADManager.h"
#include "tests/game/rabbit/rabbit_fixture.h"

namespace rabbittest {
namespace {

class RabbitCare : public RabbitFixture {
 protected:
  void SetUp() override {
    RabbitFixture::SetUp();
    ASSERT_NE(open(), nullptr);
    freeTrap();
    findBone();
    fitSplint();
  }
};

class RabbitEyeOrder : public RabbitCare, public ::testing::WithParamInterface<int> {};

// Whichever eye is treated first, each goes 255 -> 170 -> 85 -> gone, three drops each.
TEST_P(RabbitEyeOrder, EachEyeLosesItsRednessInThreeSteps) {
  const int first = GetParam();
  for (int side : {first, 3 - first}) {
    placeBottle(side);
    EXPECT_TRUE(level()->isBottleReady());
    EXPECT_EQ(level()->getEyeSide(), side);
    for (int expected : {170, 85}) {
      squeeze();
      EXPECT_EQ(int(eye(side)->getOpacity()), expected) << "side " << side;
      EXPECT_TRUE(level()->isBottleReady());
    }
    squeeze();
    stepSeconds(0.6);
    EXPECT_FALSE(eye(side)->isVisible());
    // The third drop sends the bottle home: it is not ready for the other eye by a tap.
    EXPECT_FALSE(level()->isBottleReady());
    EXPECT_TRUE(tool("button_yanyaoshui")->isVisible());
  }
  EXPECT_TRUE(isGrey(tool("button_yanyaoshui")));
  EXPECT_TRUE(isWhite(tool("button_maoshua")));
  EXPECT_TRUE(GameData::getInstance()->_isKeepEyeClosed);
}
INSTANTIATE_TEST_SUITE_P(LeftOrRightFirst, RabbitEyeOrder, ::testing::Values(1, 2));

TEST_F(RabbitCare, ABottleTappedOnItsWayHomeGivesTheOtherEyeNoHeadStart) {
  placeBottle(1);
  squeeze();
  squeeze();
  tap(centreOf(tool("zhengchang_yanyaoshui")));
  // The third drop has landed; the bottle is flying back to the box and can still be touched.
  stepSeconds(0.95);
  eng::Node* bottle = tool("zhengchang_yanyaoshui");
  ASSERT_TRUE(bottle->isVisible());
  tap(centreOf(bottle));
  stepSeconds(1.5);
  EXPECT_EQ(level()->getDropCount(), 0);
  placeBottle(2);
  squeeze();
  squeeze();
  EXPECT_TRUE(eye(2)->isVisible());
  EXPECT_EQ(int(eye(2)->getOpacity()), 85);
  EXPECT_EQ(level()->getEyesHealed(), 1);
}

TEST_F(RabbitCare, AnEyeThatHadADropNoLongerTakesTheBottle) {
  placeBottle(1);
  squeeze();
  ASSERT_EQ(int(eye(1)->getOpacity()), 170);
  // The bottle hangs over the left eye; a fresh bottle offered to it is refused.
  EXPECT_FALSE(tool("button_yanyaoshui")->isVisible());
  EXPECT_EQ(level()->getEyeSide(), 1);
  squeeze();
  squeeze();
  stepSeconds(0.6);
  placeBottle(1);
  EXPECT_FALSE(level()->isBottleReady());
  EXPECT_FALSE(tool("zhengchang_yanyaoshui")->isVisible());
}

TEST_F(RabbitCare, EachBurrCountsOnceAndTheBrushIsDoneOnlyWhenLetGoAfterAllSeven) {
  healEye(1);
  healEye(2);
  brush(1, 6);
  EXPECT_EQ(level()->getBurrCount(), 6);
  EXPECT_TRUE(isWhite(tool("button_maoshua")));
  EXPECT_TRUE(isGrey(tool("button_huluobo")));
  EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
  // Over the brushed ones again and the last one.
  brush(1, 7);
  EXPECT_EQ(level()->getBurrCount(), LevelSix::BurrTotal);
  EXPECT_TRUE(isGrey(tool("button_maoshua")));
  EXPECT_TRUE(isWhite(tool("button_huluobo")));
  for (eng::Node* burr : body("shuzhi")->getChildren()) EXPECT_EQ(burr->getTag(), 1);
}

TEST_F(RabbitCare, TheBrushHintShowsAtTheFirstPickUpOnly) {
  healEye(1);
  healEye(2);
  constexpr int ArrowTag = 9988;
  touchDown(centreOf(tool("button_maoshua")));
  EXPECT_NE(level()->getRoleNode()->getChildByTag(ArrowTag), nullptr);
  touchUp(centreOf(tool("button_maoshua")));
  stepSeconds(3.5);
  ASSERT_EQ(level()->getRoleNode()->getChildByTag(ArrowTag), nullptr);
  touchDown(centreOf(tool("button_maoshua")));
  EXPECT_EQ(level()->getRoleNode()->getChildByTag(ArrowTag), nullptr);
  touchUp(centreOf(tool("button_maoshua")));
}

TEST_F(RabbitCare, MealsCloseTogetherLeaveTheEyebrowsWhereTheyBelong) {
  healEye(1);
  healEye(2);
  brush();
  openPanel();
  eng::Node* eyebrows = rabbit("eyebrow")->getChildByName("tongku_eyebrows");
  const eng::Vec2 home = eyebrows->getPosition();
  for (const char* name : {"food_huluobo", "food_xihongshi", "food_qiezi"}) {
    drag(centreOf(food(name)), MouthPoint, 6);
    // The next meal while the shake is still running.
    stepSeconds(0.35);
  }
  stepSeconds(2.0);
  EXPECT_FLOAT_EQ(eyebrows->getPositionY(), home.y);
  EXPECT_FLOAT_EQ(eyebrows->getPositionX(), home.x);
  EXPECT_EQ(countAudio("effect", "play eat.mp3"), 3);
  EXPECT_EQ(mouthPicture(), "gaoxing_mouth_rabbit.png");
  EXPECT_FLOAT_EQ(rabbit("mouth_rabbit_guanka6")->getChildByName("tongku_mouth")->getScale(), 1.0f);
}

TEST_F(RabbitCare, AFoodLetGoAwayFromTheMouthFliesBackUneaten) {
  healEye(1);
  healEye(2);
  brush();
  openPanel();
  drag(centreOf(food("food_tudou")), eng::Vec2(300, 700));
  stepSeconds(0.5);
  EXPECT_EQ(countAudio("effect", "play eat.mp3"), 0);
  EXPECT_TRUE(food("food_tudou")->isVisible());
  EXPECT_FLOAT_EQ(food("food_tudou")->getScale(), 1.0f);
  EXPECT_EQ(mouthPicture(), "gaoxing_mouth_rabbit.png");
  EXPECT_FALSE(GameData::getInstance()->_isKeepEyeClosed);
}

TEST_F(RabbitCare, ABadgedFoodStartsTheRewardVideoAndIsNotPickedUp) {
  healEye(1);
  healEye(2);
  brush();
  openPanel();
  ADManager::cacheRewardDone(true, 1);
  eng::Node* broccoli = food("food_xilanhua");
  ASSERT_NE(broccoli->getChildByName("RewardLock"), nullptr);
  ASSERT_NE(food("food_tudou")->getChildByName("RewardLock"), nullptr);
  // A second refresh adds no second badge.
  level()->addRewardIcon();
  int badges = 0;
  for (eng::Node* child : broccoli->getChildren()) badges += child->getName() == "RewardLock";
  EXPECT_EQ(badges, 1);

  tap(centreOf(broccoli));
  EXPECT_EQ(broccoli->getChildByName("RewardLock"), nullptr);
  EXPECT_TRUE(GameData::getInstance()->getAdRewardVector()[LevelSix::BroccoliSlot]);
  EXPECT_FALSE(GameData::getInstance()->getAdRewardVector()[LevelSix::PotatoSlot]);
  EXPECT_EQ(countCalls("showCBRewardJNI"), 1);
  EXPECT_FALSE(GameData::getInstance()->_isRabbitBroccoliBadge);
  EXPECT_FLOAT_EQ(broccoli->getScale(), 1.0f);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  // Unlocked: now it is food like any other, and no badge comes back.
  ADManager::cacheRewardDone(true, 1);
  EXPECT_EQ(broccoli->getChildByName("RewardLock"), nullptr);
  feed("food_xilanhua");
  EXPECT_EQ(countAudio("effect", "play eat.mp3"), 1);
}

}  // namespace
}  // namespace rabbittest
