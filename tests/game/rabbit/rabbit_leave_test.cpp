// How the rabbit level ends: only after the food panel is closed, once, and without a sound left.
#include "engine/input/KeyCode.h"
#include "tests/game/rabbit/rabbit_fixture.h"

namespace rabbittest {
namespace {

using RabbitLeave = RabbitFixture;

int mapsBuilt(const std::vector<int>& houses) {
  int n = 0;
  for (int house : houses) n += house == 0;
  return n;
}

TEST_F(RabbitLeave, TheLevelWaitsForThePanelToCloseThenBurstsAndReturnsToTheMapOnce) {
  ASSERT_NE(open(), nullptr);
  playToFeeding();
  for (const char* name : {"button_qianzi", "button_xguangpian", "button_yanyaoshui", "button_maoshua", "button_huluobo"}) {
    EXPECT_TRUE(isGrey(tool(name))) << name;
  }
  stepSeconds(3.0);
  EXPECT_EQ(countLogs("guoguan"), 0);
  closePanel();
  EXPECT_TRUE(level()->isFeedingDone() || countLogs("guoguan") == 1);
  stepSeconds(1.0);
  EXPECT_EQ(countLogs("guoguan"), 1);
  stepSeconds(1.1);
  EXPECT_EQ(countAudio("effect", "play buttonclothes.mp3"), 2);
  // The back key during the wait for the map: still one map.
  pressKey(eng::KeyCode::Back);
  stepSeconds(4.0);
  EXPECT_EQ(mapsBuilt(_housesBuilt), 1);
  EXPECT_EQ(LevelSix::gameLevelSix.get(), nullptr);
}

TEST_F(RabbitLeave, TheBrushLoopStopsWhenTheLevelLeavesMidStroke) {
  ASSERT_NE(open(), nullptr);
  freeTrap();
  findBone();
  fitSplint();
  healEye(1);
  healEye(2);
  touchDown(centreOf(tool("button_maoshua")));
  stepSeconds(0.15);
  touchMove(eng::Vec2(400, 500));
  ASSERT_EQ(GameSoundManager::getInstance()->loopEffects().size(), 1u);
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.5);
  EXPECT_EQ(LevelSix::gameLevelSix.get(), nullptr);
  EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
  EXPECT_EQ(countAudio("effect", "stop id="), 1);
}

TEST_F(RabbitLeave, TheAppSentAwayMidDragLeavesNoToolLiftedAndTheLevelGoesOn) {
  ASSERT_NE(open(), nullptr);
  freeTrap();
  tap(centreOf(tool("button_xguangpian")));
  stepSeconds(0.7);
  touchDown(centreOf(body("xguangpian_guanka6")));
  touchMove(eng::Vec2(500, 500));
  _app.applicationDidEnterBackground();
  touchCancel(eng::Vec2(500, 500));
  _app.applicationWillEnterForeground();
  stepSeconds(0.5);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_TRUE(body("xguangpian_guanka6")->isVisible());
  drag(centreOf(body("xguangpian_guanka6")), RedSpotPoint);
  stepSeconds(2.8);
  EXPECT_FLOAT_EQ(tray("tuopan")->getPositionX(), 0.0f);
}

}  // namespace
}  // namespace rabbittest
