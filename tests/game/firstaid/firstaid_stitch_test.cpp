// Mending the clothes: the zoom, four stitches per hole from start point to end point, the
// hole narrowing by steps, and the needle put away when both holes are shut.
#include <cmath>

#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "tests/game/firstaid/firstaid_fixture.h"

namespace {

class FirstAidStitch : public firstaidtest::FirstAidFixture {
 protected:
  // Every tool before the needle done by hand, as a child does it.
  void toTheNeedle() {
    start();
    removeAllStings();
    bandageAll();
    sprayAll();
    washAll();
    ASSERT_TRUE(isOpen("zhenxian"));
  }
  float holeWidth(int h) const { return hole(h)->getChildByName("podong")->getScaleX(); }
  float boyScale() const { return level()->getBoyRenwu()->getScale(); }
};

TEST_F(FirstAidStitch, AnEndTouchedBeforeItsStartDoesNothingAndAStartSurvivesARelease) {
  toTheNeedle();
  lift("zhenxian");
  zoomOver(0);
  EXPECT_EQ(boyScale(), 2);
  EXPECT_TRUE(level()->isZoomedIn());
  moveTo(needleOn(0, 1, "zhongdian1"));
  stepSeconds(0.6);
  EXPECT_EQ(holeWidth(0), 1);
  moveTo(needleOn(0, 1, "qidian1"));
  release();
  stepSeconds(1.0);
  EXPECT_EQ(boyScale(), 1);
  EXPECT_FALSE(level()->isZoomedIn());

  lift("zhenxian");
  zoomOver(0);
  moveTo(needleOn(0, 1, "zhongdian1"));
  stepSeconds(0.6);
  EXPECT_EQ(holeWidth(0), 0.75f);
  EXPECT_FALSE(hole(0)->getChildByName("xuxian1_1")->isVisible());
  EXPECT_EQ(level()->getStitchesDone(0), 1);
  // The needle has turned round for stitch 2, which runs the other way.
  eng::Sprite* icon = level()->getDropIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getAnchorPoint(), eng::Vec2(-9, 0));
  EXPECT_EQ(std::fmod(icon->getRotation() + 360, 360.0f), 230);
  EXPECT_TRUE(icon->isVisible());
}

TEST_F(FirstAidStitch, AStitchWaitsForTheHoleToFinishNarrowingFromTheOneBefore) {
  toTheNeedle();
  lift("zhenxian");
  zoomOver(0);
  moveTo(needleOn(0, 1, "qidian1"));
  moveTo(needleOn(0, 1, "zhongdian1"));
  // Stitch 1 again and again while the hole narrows: one quarter, no more.
  for (int i = 0; i < 10; ++i) {
    moveTo(needleOn(0, 1, i % 2 ? "zhongdian1" : "qidian1"));
  }
  stepSeconds(0.6);
  EXPECT_EQ(holeWidth(0), 0.75f);
  EXPECT_EQ(level()->getStitchesDone(0), 1);
  for (int stitch = 2; stitch <= 4; ++stitch) makeStitch(0, stitch);
  EXPECT_EQ(holeWidth(0), 0);
  EXPECT_EQ(level()->getStitchesDone(0), 4);
  // The fourth stitch sends the needle home and the boy back; the needle is still due.
  stepSeconds(1.0);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_EQ(boyScale(), 1);
  EXPECT_TRUE(isOpen("zhenxian"));
  EXPECT_EQ(mouthPicture(), "nanguo_mouth_boy_renwu.png");
  release();
}

TEST_F(FirstAidStitch, LetGoWhileTheBoyGrowsHeStaysZoomedUntilTheNextDragIsLetGo) {
  toTheNeedle();
  lift("zhenxian");
  moveTo(placeOf(hole(0)->getChildByName("podong")));
  stepSeconds(0.1);
  release();
  stepSeconds(0.6);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_EQ(boyScale(), 2);
  EXPECT_TRUE(level()->isZoomedIn());
  // The next drag stitches at once, without a new zoom.
  lift("zhenxian");
  makeStitch(0, 1);
  EXPECT_EQ(level()->getStitchesDone(0), 1);
  release();
  stepSeconds(0.9);
  EXPECT_EQ(boyScale(), 1);
  EXPECT_FALSE(level()->isZoomedIn());
}

// The needle let go during the last narrowing is home before the hole shuts: the mending still
// ends there, and with it the level.
TEST_F(FirstAidStitch, TheLastStitchLetGoMidNarrowingStillPutsTheNeedleAwayAndEndsTheLevel) {
  toTheNeedle();
  mendHole(0);
  EXPECT_TRUE(isOpen("zhenxian"));
  lift("zhenxian");
  zoomOver(1);
  for (int stitch = 1; stitch <= 3; ++stitch) makeStitch(1, stitch);
  moveTo(needleOn(1, 4, "zhongdian4"));
  moveTo(needleOn(1, 4, "qidian4"));
  release();
  stepSeconds(0.35);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(isOpen("zhenxian"));
  stepSeconds(0.3);
  EXPECT_EQ(level()->getStitchesDone(1), 4);
  EXPECT_FALSE(isOpen("zhenxian"));
  EXPECT_EQ(mouthPicture(), "gaoxing_mouth_boy_renwu.png");
  _housesBuilt.clear();
  stepSeconds(5.5);
  EXPECT_EQ(_housesBuilt, std::vector<int>{House::Map});
}

// On a tall phone window the layouts are scaled and centred: every place the level works with
// is still where the child sees it, and the whole level plays through to the map.
TEST_F(FirstAidStitch, TheWholeLevelPlaysThroughOnAPhoneSizedWindow) {
  startEngine({1080, 1920});
  toTheNeedle();
  mendHole(0);
  mendHole(1);
  EXPECT_FALSE(isOpen("zhenxian"));
  EXPECT_EQ(mouthPicture(), "gaoxing_mouth_boy_renwu.png");
  stepSeconds(5);
  EXPECT_EQ(_housesBuilt.back(), House::Map);
}

// The hint sits at the hole on screen, not at the hole's own position inside its group.
TEST_F(FirstAidStitch, TheNeedleHintPointsAtTheFirstOpenHoleOnScreen) {
  start();
  for (const char* name : LevelThree::ToolOrder) tool(name)->setColor({166, 166, 166});
  tool("zhenxian")->setColor({255, 255, 255});
  touchDown(centreOf(tool("zhenxian")));
  eng::Node* arrow = level()->getRoleNode()->getChildByTag(9988);
  ASSERT_NE(arrow, nullptr);
  const eng::Vec2 tip = level()->getRoleNode()->convertToWorldSpace(
      arrow->getPosition() + eng::Vec2(arrow->getContentSize().width * arrow->getScaleX() / 2, 0));
  const eng::Vec2 holeOnScreen = placeOf(hole(0)->getChildByName("podong"));
  EXPECT_NEAR(tip.x, holeOnScreen.x, 1);
  EXPECT_NEAR(tip.y, holeOnScreen.y, 1);
  touchUp(centreOf(tool("zhenxian")));
}

TEST_F(FirstAidStitch, ALockedNeedleIsUnlockedByATapAndLiftsAfterwards) {
  start();
  ADManager::cacheRewardDone(true, 1);
  step();
  eng::Node* needle = tool("zhenxian");
  ASSERT_NE(needle->getChildByName("RewardLock"), nullptr);
  for (const char* name : LevelThree::ToolOrder) tool(name)->setColor({166, 166, 166});
  needle->setColor({255, 255, 255});
  tap(centreOf(needle));
  EXPECT_EQ(needle->getChildByName("RewardLock"), nullptr);
  EXPECT_TRUE(GameData::getInstance()->getAdRewardVector()[1]);
  EXPECT_FALSE(GameData::getInstance()->_isFirstAidBadge);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  level()->addRewardIcon();
  EXPECT_EQ(needle->getChildByName("RewardLock"), nullptr);
  stepSeconds(0.5);
  lift("zhenxian");
  EXPECT_NE(level()->getDropIcon(), nullptr);
  release();
  ADManager::cacheRewardDone(false, 0);
}

}  // namespace
