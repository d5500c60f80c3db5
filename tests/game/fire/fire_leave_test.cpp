// Leaving the fire rescue: the back key in the middle of a spray takes no loop along to the map,
// the back key during the end's wait builds the map once, and a second finger or the app sent
// away mid-drag leaves no tool lifted.
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "tests/game/fire/fire_fixture.h"

namespace {

class FireLeaveTest : public firetest::FireFixture {
 protected:
  int mapBuilds() const {
    int n = 0;
    for (int house : _housesBuilt) n += house == House::Map;
    return n;
  }
};

TEST_F(FireLeaveTest, TheBackKeyMidSprayStopsTheExtinguisherLoop) {
  start();
  lift("miehuoqi");
  spray(0);
  ASSERT_TRUE(loopPlaying("miehuoqi.mp3"));
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.2);
  EXPECT_EQ(_housesBuilt.back(), House::Map);
  EXPECT_EQ(LevelFour::gameLevelFour.get(), nullptr);
  EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
  EXPECT_GE(countAudio("effect", "stop"), 1);
}

TEST_F(FireLeaveTest, TheBackKeyDuringTheEndsWaitBuildsTheMapOnce) {
  start();
  for (const char* name : {"miehuoqi", "yangqizhao", "maojin", "zhentong", "dress"}) {
    tool(name)->setColor(LevelFour::Grey);
  }
  stepSeconds(1.1);
  ASSERT_FALSE(level()->isLevelActive());
  pressKey(eng::KeyCode::Back);
  stepSeconds(5);
  EXPECT_EQ(mapBuilds(), 1);
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 1);  // the illustration's close only
}

TEST_F(FireLeaveTest, ASecondFingerCannotTakeASecondToolWhileOneIsLifted) {
  start();
  finishExtinguisher();
  lift("yangqizhao");
  eng::Node* dragged = level()->getDropTargetNode();
  ASSERT_NE(dragged, nullptr);
  touchDown(centreOf(tool("miehuoqi")), 1);
  stepSeconds(0.2);
  EXPECT_EQ(level()->getDropTargetNode(), dragged);
  touchUp(centreOf(tool("miehuoqi")), 1);
  touchUp({400, 150});
  stepSeconds(0.4);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_TRUE(tool("yangqizhao")->isVisible());
}

TEST_F(FireLeaveTest, TheAppSentAwayMidDragBringsTheToolBack) {
  start();
  lift("miehuoqi");
  spray(0);
  touchCancel(sprayAt(0));
  EXPECT_FALSE(loopPlaying("miehuoqi.mp3"));
  stepSeconds(0.4);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(tool("miehuoqi")->isVisible());
  EXPECT_FALSE(tool("miehuoqi2")->isVisible());
  // A tool picked but never lifted goes back into the box too.
  touchDown(centreOf(tool("miehuoqi")));
  touchCancel(centreOf(tool("miehuoqi")));
  stepSeconds(0.2);
  EXPECT_TRUE(tool("miehuoqi")->isVisible());
  EXPECT_FALSE(tool("miehuoqi2")->isVisible());
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
}

}  // namespace
