// The first-aid tools in their turn: the box and its colours, the tweezers and the tray, the
// bandage, the two sprays, and the boy's faces.
#include "game/core/GameData.h"
#include "tests/game/firstaid/firstaid_fixture.h"

namespace {

using firstaidtest::FirstAidFixture;

constexpr eng::Vec2 StingHomes[] = {{375, 636}, {579.98f, 495.44f}, {632, 381}};

class FirstAidTools : public FirstAidFixture {};

TEST_F(FirstAidTools, TheBoxWaitsOutsideUntilTheIllustrationClosesThenOnlyTheTweezersAreDue) {
  openLevel<LevelThree>(House::FirstAid);
  stepSeconds(3.5);
  EXPECT_EQ(level()->getToolBox()->getPositionX(), -200);
  EXPECT_EQ(mouthPicture(), "nanguo_mouth_boy_renwu.png");
  touchDown(centreOf(tool("niezi")));
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  touchUp(centreOf(tool("niezi")));
  stepSeconds(2);
  EXPECT_EQ(level()->getToolBox()->getPositionX(), -200);

  ASSERT_TRUE(closeChaHua(0));
  stepSeconds(1.5);
  EXPECT_EQ(level()->getToolBox()->getPositionX(), 0);
  for (const char* name : LevelThree::ToolOrder) {
    SCOPED_TRACE(name);
    EXPECT_EQ(isOpen(name), std::string(name) == "niezi");
    touchDown(centreOf(tool(name)));
    EXPECT_EQ(level()->getClickTargetNode() != nullptr, std::string(name) == "niezi");
    touchUp(centreOf(tool(name)));
    stepSeconds(0.2);
  }
}

TEST_F(FirstAidTools, TheSurprisedFaceAtATouchIsTheBoysOwn) {
  start();
  touchDown(centreOf(tool("niezi")));
  EXPECT_EQ(mouthPicture(), "jingya_mouth_boy_renwu.png");
  auto* eyebrows = dynamic_cast<eng::Sprite*>(level()
                                                  ->getBoyRenwu()
                                                  ->getChildByName("eyebrows_boy_renwu")
                                                  ->getChildByName("nanguo_eyebrows"));
  ASSERT_NE(eyebrows, nullptr);
  EXPECT_EQ(eyebrows->getTexture()->getName(), "jingya_eyebrows_boy_renwu.png");
  // A tap puts the tweezers back in the box.
  touchUp(centreOf(tool("niezi")));
  EXPECT_TRUE(tool("niezi")->isVisible());
  EXPECT_FALSE(tool("niezi2")->isVisible());
}

TEST_F(FirstAidTools, ThreeStingsIntoTheTrayGreyTheTweezersAndOpenTheBandage) {
  start();
  removeAllStings();
  EXPECT_EQ(items("mifengci")->getChildrenCount(), 0u);
  EXPECT_EQ(countAudio("effect", "play baci.mp3"), 3);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 3);
  EXPECT_FALSE(isOpen("niezi"));
  EXPECT_TRUE(isOpen("bingdai"));
  EXPECT_FALSE(level()->getTray()->isVisible());
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
}

// Moves over the tray while the sting flies in count once, and the tray's one leave timer gives
// way to the next pull: the next sting is never taken from the tweezers.
TEST_F(FirstAidTools, ATrayHitCountsOncePerStingAndTheNextPullKeepsItsSting) {
  start();
  lift("niezi");
  pull(1);
  overTray();
  // The sting takes 0.4 s into the tray; the finger keeps moving over it all the while.
  const eng::Vec2 tray = _finger;
  for (int i = 0; i < 24; ++i) moveTo(tray + eng::Vec2(float(i % 2), 0));
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 1);
  release();
  // The tweezers are home 0.7 s after the hit; a quick sideways move lifts them again at once.
  stepSeconds(0.3);
  ASSERT_EQ(level()->getDropTargetNode(), nullptr);
  eng::Node* second = item("mifengci", "mifengci2");
  _finger = centreOf(tool("niezi"));
  touchDown(_finger);
  moveTo(_finger + eng::Vec2(60, 0));
  pull(2);
  ASSERT_EQ(level()->getHeldSting(), second);
  for (int i = 0; i < 40; ++i) moveTo(_finger + eng::Vec2(0, i % 2 ? 1.0f : -1.0f));
  EXPECT_EQ(level()->getHeldSting(), second);
  EXPECT_EQ(second->getParent(), items("mifengci"));
  overTray();
  stepSeconds(0.6);
  release();
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 2);
  EXPECT_EQ(items("mifengci")->getChildrenCount(), 1u);
  stepSeconds(1.2);
  EXPECT_FALSE(level()->getTray()->isVisible());
}

TEST_F(FirstAidTools, TheTrayLeavingWhileAStingIsHeldSendsTheStingHome) {
  start();
  lift("niezi");
  pull(1);
  stepSeconds(0.3);
  // Held here too, so that a sting taken off the boy can still be asked where it is.
  eng::RefPtr<eng::Node> sting(level()->getHeldSting());
  ASSERT_NE(sting.get(), nullptr);
  level()->panziMoveout();
  stepSeconds(0.3);
  EXPECT_EQ(sting->getParent(), items("mifengci"));
  EXPECT_EQ(level()->getHeldSting(), nullptr);
  EXPECT_NEAR(sting->getPositionX(), StingHomes[0].x, 0.01f);
  EXPECT_NEAR(sting->getPositionY(), StingHomes[0].y, 0.01f);
  release();
  stepSeconds(1);
  // It can still be pulled, so the tweezers can still be finished.
  removeAllStings();
  EXPECT_FALSE(isOpen("niezi"));
  EXPECT_TRUE(isOpen("bingdai"));
}

TEST_F(FirstAidTools, OneStingAtATimeAndLettingGoSendsItHomeAndTheTrayAway) {
  start();
  lift("niezi");
  pull(1);
  eng::Node* first = level()->getHeldSting();
  moveTo(tweezersOn(item("mifengci", "mifengci2")));
  EXPECT_EQ(countAudio("effect", "play baci.mp3"), 1);
  EXPECT_EQ(level()->getHeldSting(), first);
  // It hangs just above the finger, where the tweezers hold it.
  EXPECT_NEAR(placeOf(first).y, _finger.y + 29, 2);
  moveTo(_finger + eng::Vec2(-60, 100));
  release();
  stepSeconds(0.6);
  EXPECT_NEAR(first->getPositionX(), StingHomes[0].x, 0.01f);
  EXPECT_NEAR(first->getPositionY(), StingHomes[0].y, 0.01f);
  stepSeconds(0.6);
  EXPECT_FALSE(level()->getTray()->isVisible());
  EXPECT_TRUE(tool("niezi")->isVisible());
  EXPECT_EQ(mouthPicture(), "nanguo_mouth_boy_renwu.png");
}

// The copy of the bandage flies back and shows the tool again before it removes itself.
TEST_F(FirstAidTools, TheBandageToolIsAwayForThreeSecondsAndAThirdThenBack) {
  start();
  removeAllStings();
  lift("bingdai");
  eng::Node* bump = item("bao", "bao1");
  moveTo(placeOf(bump));
  release();
  EXPECT_FALSE(bump->isVisible());
  EXPECT_TRUE(item("bao", "bingdai1")->isVisible());
  EXPECT_EQ(level()->getBandageCount(), 1);
  EXPECT_EQ(mouthPicture(), "xuanze_mouth_boy_renwu.png");
  stepSeconds(3.1);
  EXPECT_FALSE(tool("bingdai")->isVisible());
  EXPECT_EQ(item("bao", "bingdai1"), nullptr);
  stepSeconds(0.25);
  EXPECT_TRUE(tool("bingdai")->isVisible());
  EXPECT_EQ(mouthPicture(), "nanguo_mouth_boy_renwu.png");
  // While it was away nothing could lift it; now it can.
  lift("bingdai");
  EXPECT_NE(level()->getDropIcon(), nullptr);
}

// The last wound fades out after the spray was let go: there is no icon to fly home, and the
// spray is still put away and the water spray opened.
TEST_F(FirstAidTools, TheLastWoundHealingAfterTheSprayWasLetGoStillPutsTheSprayAway) {
  start();
  removeAllStings();
  bandageAll();
  ASSERT_TRUE(isOpen("xiaoyanpenji"));
  lift("xiaoyanpenji");
  workOn(sprayOn(item("shangkou", "shangkou1")));
  EXPECT_EQ(level()->getWoundCount(), 1);
  EXPECT_EQ(loopsPlaying(), 1);
  workOn(sprayOn(item("shangkou", "shangkou2")));
  eng::Node* last = item("shangkou", "shangkou3");
  const eng::Vec2 on = sprayOn(last);
  moveTo(on);
  stepSeconds(0.55);
  EXPECT_EQ(last->getOpacity(), 125);
  moveTo(on + eng::Vec2(1, 0));
  stepSeconds(0.55);
  EXPECT_EQ(last->getOpacity(), 75);
  moveTo(on);
  release();
  stepSeconds(0.35);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(loopsPlaying(), 0);
  EXPECT_TRUE(isOpen("xiaoyanpenji"));
  stepSeconds(0.3);
  EXPECT_EQ(level()->getWoundCount(), 3);
  EXPECT_FALSE(isOpen("xiaoyanpenji"));
  EXPECT_TRUE(isOpen("pentou"));
}

TEST_F(FirstAidTools, LiftingTheWaterBetweenStepsKeepsTheSpotAndTheLastSpotPutsItAway) {
  start();
  removeAllStings();
  bandageAll();
  sprayAll();
  ASSERT_TRUE(isOpen("pentou"));
  lift("pentou");
  eng::Node* spot = item("wuni", "wuni1");
  moveTo(waterOn(spot));
  EXPECT_TRUE(level()->isSpraying());
  EXPECT_NE(level()->getWaterSpray(), nullptr);
  stepSeconds(0.6);
  release();
  EXPECT_FALSE(level()->isSpraying());
  EXPECT_EQ(loopsPlaying(), 0);
  stepSeconds(1);
  EXPECT_EQ(spot->getOpacity(), 125);
  lift("pentou");
  workOn(waterOn(spot));
  EXPECT_EQ(level()->getMudCount(), 1);
  workOn(waterOn(item("wuni", "wuni2")));
  eng::Node* last = item("wuni", "wuni3");
  moveTo(waterOn(last));
  stepSeconds(0.55);
  moveTo(waterOn(last) + eng::Vec2(1, 0));
  stepSeconds(0.55);
  moveTo(waterOn(last));
  release();
  stepSeconds(0.7);
  EXPECT_EQ(level()->getMudCount(), 3);
  EXPECT_FALSE(isOpen("pentou"));
  EXPECT_TRUE(isOpen("zhenxian"));
  EXPECT_EQ(level()->getWaterSpray(), nullptr);
  EXPECT_EQ(loopsPlaying(), 0);
}

}  // namespace
