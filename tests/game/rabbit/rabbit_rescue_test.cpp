// The rescue half of the rabbit level: the trap, the X-ray and the splint, and a cancelled touch.
#include "engine/input/KeyCode.h"
#include "tests/game/rabbit/rabbit_fixture.h"

namespace rabbittest {
namespace {

using RabbitRescue = RabbitFixture;

TEST_F(RabbitRescue, OnlyThePliersAreOpenAtTheStartAndTheRabbitKeepsItsEyesShut) {
  GameData::getInstance()->_isKeepEyeClosed = false;
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(isWhite(tool("button_qianzi")));
  for (const char* name : {"button_xguangpian", "button_yanyaoshui", "button_maoshua", "button_huluobo"}) {
    EXPECT_TRUE(isGrey(tool(name))) << name;
  }
  // A visit starts with the eye kept shut whatever an earlier one left behind.
  EXPECT_TRUE(GameData::getInstance()->_isKeepEyeClosed);
  EXPECT_TRUE(rabbit("biyan")->getChildByName("biyan1_rabbit")->isVisible());
  EXPECT_EQ(mouthPicture(), "tongku_mouth_rabbit.png");
  EXPECT_FLOAT_EQ(level()->getToolBoxNode()->getPositionX(), level()->getToolBoxHome().x);
}

TEST_F(RabbitRescue, ThePliersCatchTheTrapOnceHoweverManyMovesPassOverIt) {
  ASSERT_NE(open(), nullptr);
  touchDown(centreOf(tool("button_qianzi")));
  stepSeconds(0.15);
  // Back and forth over the trap, 24 moves.
  for (int i = 0; i < 24; ++i) touchMove(TrapGripPoint + eng::Vec2(float(i % 4) * 6.0f, 0.0f));
  touchUp(TrapGripPoint);
  EXPECT_FALSE(level()->isPliersFree());
  stepSeconds(3.2);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 1);
  // Two after the turns of the first picture, one as each of the other two shows.
  EXPECT_EQ(countAudio("effect", "play banshou.mp3"), 4);
  EXPECT_TRUE(isGrey(tool("button_qianzi")));
  EXPECT_TRUE(tool("button_qianzi")->isVisible());
  EXPECT_TRUE(isWhite(tool("button_xguangpian")));
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_GT(body("bushoujia")->getPositionX(), 768.0f);
}

TEST_F(RabbitRescue, PliersLetGoUnliftedGoBackIntoTheBoxOnlyWhileTheTrapIsShut) {
  ASSERT_NE(open(), nullptr);
  touchDown(centreOf(tool("button_qianzi")));
  touchUp(centreOf(tool("button_qianzi")));
  EXPECT_TRUE(tool("qianzi")->isVisible());
  stepSeconds(0.15);
  EXPECT_FALSE(tool("qianzi")->isVisible());
  EXPECT_TRUE(tool("button_qianzi")->isVisible());
  // Lifted and let go away from the trap: home again, the trap still shut.
  drag(centreOf(tool("button_qianzi")), eng::Vec2(600, 900));
  stepSeconds(0.4);
  EXPECT_TRUE(tool("button_qianzi")->isVisible());
  EXPECT_TRUE(level()->isPliersFree());
  EXPECT_TRUE(isWhite(tool("button_qianzi")));
}

TEST_F(RabbitRescue, ACancelledTouchLetsTheToolGoAndTheNextTouchIsHeard) {
  ASSERT_NE(open(), nullptr);
  touchDown(centreOf(tool("button_qianzi")));
  stepSeconds(0.15);
  touchMove(eng::Vec2(400, 600));
  ASSERT_NE(level()->getDropIcon(), nullptr);
  touchCancel(eng::Vec2(400, 600));
  stepSeconds(0.4);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  freeTrap();
  EXPECT_FALSE(level()->isPliersFree());
}

TEST_F(RabbitRescue, TheXrayWindowIsMadeAtTheTapAndASecondTapMakesNoOther) {
  ASSERT_NE(open(), nullptr);
  freeTrap();
  tap(centreOf(tool("button_xguangpian")));
  EXPECT_EQ(xrayWindows(), 1);
  tap(centreOf(tool("button_xguangpian")));
  stepSeconds(1.1);
  tap(centreOf(tool("button_xguangpian")));
  EXPECT_EQ(xrayWindows(), 1);
  // The tool box went away after the plate's slide.
  EXPECT_FLOAT_EQ(level()->getToolBoxNode()->getPositionX(), LevelSix::ToolBoxAwayX);
  drag(centreOf(body("xguangpian_guanka6")), RedSpotPoint);
  stepSeconds(2.8);
  EXPECT_EQ(xrayWindows(), 0);
  EXPECT_EQ(level()->getXrayWindow(), nullptr);
  EXPECT_EQ(body("xguangpian_guanka6"), nullptr);
  EXPECT_EQ(countAudio("effect", "play buttonclothes.mp3"), 1);
  EXPECT_FLOAT_EQ(tray("tuopan")->getPositionX(), 0.0f);
}

TEST_F(RabbitRescue, ThePlateFindsNothingWhileItSlidesIn) {
  ASSERT_NE(open(), nullptr);
  freeTrap();
  tap(centreOf(tool("button_xguangpian")));
  stepSeconds(0.25);
  eng::Node* plate = body("xguangpian_guanka6");
  ASSERT_GT(plate->getNumberOfRunningActions(), 0u);
  touchDown(centreOf(plate));
  touchMove(RedSpotPoint);
  touchMove(RedSpotPoint + eng::Vec2(1, 0));
  EXPECT_NE(level()->getXrayWindow(), nullptr);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 1);
  stepSeconds(0.4);
  // Idle now: the next move over the spot finds the bone, the window still clipped to the plate.
  touchMove(RedSpotPoint);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 2);
  touchUp(RedSpotPoint);
  const eng::Rect clip = level()->getXrayWindow()->getClippingRegion();
  EXPECT_FLOAT_EQ(clip.size.width, LevelSix::XrayRectSize.width);
  EXPECT_NEAR(clip.origin.x + clip.size.width / 2, 369.5f, 0.5f);
}

TEST_F(RabbitRescue, TheSplintOpensTheEyeDropsAndTheFittedSplintSlidesOntoTheLeg) {
  ASSERT_NE(open(), nullptr);
  freeTrap();
  findBone();
  drag(centreOf(tray("tuopan")->getChildByName("bangtui_gongju_guanka6")), LegPoint);
  EXPECT_TRUE(isWhite(tool("button_yanyaoshui")));
  EXPECT_TRUE(body("bangtui_zawu_guanka6")->isVisible());
  EXPECT_TRUE(isWhite(tool("button_xguangpian")));
  stepSeconds(4.1);
  EXPECT_TRUE(isGrey(tool("button_xguangpian")));
  eng::Node* fitted = body("bangtui_zawu_guanka6")->getChildByName("bangtui_wancheng");
  EXPECT_NEAR(centreOf(fitted).x, centreOf(body("bangtui")).x, 1.0f);
  EXPECT_FLOAT_EQ(level()->getToolBoxNode()->getPositionX(), level()->getToolBoxHome().x);
  EXPECT_EQ(mouthPicture(), "tongku_mouth_rabbit.png");
}

}  // namespace
}  // namespace rabbittest
