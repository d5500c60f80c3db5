// How the rabbit level ends: only after the food panel is closed, once, and without a sound left.
#include <random>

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

namespace rabbittest {
namespace {

// Fingers anywhere at any moment, kept inside the level (no back key): afterwards nothing is
// lifted, no loop plays, and the back key still takes the child to the map.
TEST_F(RabbitLeave, RandomFingersLeaveNothingLiftedAndTheLevelCanStillBeLeft) {
  ASSERT_NE(open(), nullptr);
  freeTrap();
  tap(centreOf(tool("button_xguangpian")));
  std::mt19937 draw(17);
  std::uniform_real_distribution<float> x(0.0f, 768.0f), y(0.0f, 1024.0f);
  std::uniform_int_distribution<int> kind(0, 4), frames(0, 20);
  // The menu's corners would leave the level (its own tests cover them).
  auto point = [&] {
    eng::Vec2 p(x(draw), y(draw));
    if (p.y > 880.0f && (p.x < 130.0f || p.x > 640.0f)) p.y -= 300.0f;
    return p;
  };
  for (int i = 0; i < 600 && level(); ++i) {
    const eng::Vec2 p = point();
    switch (kind(draw)) {
      case 0:
        tap(p);
        break;
      case 1:
        drag(p, point(), 4);
        break;
      case 2:
        touchDown(p);
        stepSeconds(0.2);
        touchCancel(p);
        break;
      case 3:
        // A second finger while the first is down.
        touchDown(p);
        touchDown(point(), 1);
        touchMove(point());
        touchUp(p, 1);
        touchUp(p);
        break;
      default:
        touchDown(p);
        touchMove(point());
        _app.applicationDidEnterBackground();
        touchCancel(p);
        _app.applicationWillEnterForeground();
        break;
    }
    step(frames(draw));
  }
  ASSERT_NE(level(), nullptr);
  stepSeconds(3.5);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
  EXPECT_LE(xrayWindows(), 1);
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.5);
  EXPECT_EQ(mapsBuilt(_housesBuilt), 1);
}

}  // namespace
}  // namespace rabbittest
