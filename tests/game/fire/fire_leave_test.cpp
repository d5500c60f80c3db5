// Leaving the fire rescue: the back key in the middle of a spray takes no loop along to the map,
// the back key during the end's wait builds the map once, and a second finger or the app sent
// away mid-drag leaves no tool lifted.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.h"
#include "engine/input/KeyCode.h"
#include "game/core/GameData.h"
#include "tests/game/fire/fire_fixture.h"

namespace {

class FireLeaveTest : public firetest::FireFixture {};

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

TEST_F(FireLeaveTest,
       ASecondFingerCannotTakeASecondToolWhileOneIsLiftedAndTheArrowGoesWithTheTool) {
  start();
  finishExtinguisher();
  lift("yangqizhao");
  eng::Node* dragged = level()->getDropTargetNode();
  ASSERT_NE(dragged, nullptr);
  ASSERT_EQ(role("TiShi")->getChildrenCount(), 1u);
  touchDown(centreOf(tool("miehuoqi")), 1);
  stepSeconds(0.2);
  EXPECT_EQ(level()->getDropTargetNode(), dragged);
  touchUp(centreOf(tool("miehuoqi")), 1);
  touchUp({400, 150});
  stepSeconds(0.4);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_TRUE(tool("yangqizhao")->isVisible());
  // The mask came back unused: its arrow goes from the node that holds it.
  EXPECT_EQ(role("TiShi")->getChildrenCount(), 0u);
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

namespace {

class FireBadInputTest : public firetest::FireFixture {
 protected:
  enum class Moment {
    BeforeTheIllustrationCloses,
    MidStepOfAFire,
    WhileTheSyringeLands,
    DuringTheEndsWait
  };
  // Brings the level to a moment; its name for the failure messages.
  std::string reach(Moment moment) {
    switch (moment) {
      case Moment::BeforeTheIllustrationCloses:
        openLevel<LevelFour>(LevelFour::HouseIndex);
        return "before the illustration closes";
      case Moment::MidStepOfAFire:
        start();
        lift("miehuoqi");
        spray(0);
        touchMove(sprayAt(0));
        touchUp(sprayAt(0));
        return "mid-step of a fire";
      case Moment::WhileTheSyringeLands:
        start();
        finishExtinguisher();
        finishMask();
        finishTowel();
        lift("zhentong");
        touchMove(needleAt(role("shuipao")->getChildren().front()));
        return "while the syringe lands";
      case Moment::DuringTheEndsWait:
        start();
        for (const char* name : {"miehuoqi", "yangqizhao", "maojin", "zhentong", "dress"}) {
          tool(name)->setColor(LevelFour::Grey);
        }
        stepSeconds(1.1);
        return "during the end's wait";
    }
    return "";
  }
  // Taps, drags, holds and cancels at random window points with one or two fingers, then every
  // finger lifted. The strip of the menu and back buttons is left out: leaving is tested above.
  void fingers(long seed, int count) {
    constexpr int MenuStrip = 120;
    eng::Random draw(seed);
    auto point = [&] {
      return eng::Vec2(float(draw.randomInt(0, int(_winSize.width))),
                       float(draw.randomInt(0, int(_winSize.height) - MenuStrip)));
    };
    for (int i = 0; i < count; ++i) {
      const int finger = draw.randomInt(0, 3) == 0 ? 1 : 0;
      touchDown(point(), finger);
      for (int m = draw.randomInt(0, 4); m > 0; --m) touchMove(point(), finger);
      stepSeconds(0.05 * draw.randomInt(0, 4));
      if (draw.randomInt(0, 4) == 0) {
        touchCancel(point(), finger);
      } else {
        touchUp(point(), finger);
      }
    }
    stepSeconds(0.5);
  }
  // Nothing is left in the air, no loop plays, and the one tool that is due can be taken.
  void expectSettled(const char* phase) {
    SCOPED_TRACE(phase);
    EXPECT_EQ(level()->getDropTargetNode(), nullptr);
    EXPECT_EQ(level()->getClickTargetNode(), nullptr);
    EXPECT_EQ(level()->getDropIcon(), nullptr);
    EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
    int open = 0;
    for (const char* name : {"miehuoqi", "yangqizhao", "maojin", "zhentong", "dress"}) {
      if (!LevelFour::isGrey(tool(name))) {
        ++open;
        EXPECT_TRUE(tool(name)->isVisible() || !level()->isSyringeFree()) << name;
      }
    }
    EXPECT_LE(open, 1);
    EXPECT_FALSE(tool("miehuoqi2")->isVisible());
  }
};

TEST_F(FireBadInputTest, RandomFingersAtAnyMomentLeaveNoToolLiftedAndNoLoopPlaying) {
  constexpr Moment moments[] = {Moment::BeforeTheIllustrationCloses, Moment::MidStepOfAFire,
                                Moment::WhileTheSyringeLands, Moment::DuringTheEndsWait};
  long seed = 11;
  for (Moment moment : moments) {
    const std::string name = reach(moment);
    fingers(seed++, 60);
    if (moment == Moment::DuringTheEndsWait) {
      // The fingers do not hold the end up, nor make it twice.
      stepSeconds(4);
      EXPECT_EQ(level(), nullptr);
      EXPECT_EQ(mapBuilds(), 1);
    } else {
      ASSERT_NE(level(), nullptr) << name;
      expectSettled(name.c_str());
    }
    director()->replaceScene(eng::Scene::create());
    step(2);
    GameData::getInstance()->reset();
    GameSoundManager::getInstance()->reset();
  }
}

}  // namespace
