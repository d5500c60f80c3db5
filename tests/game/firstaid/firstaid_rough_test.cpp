// Rough hands on the first-aid level: cancelled touches, the back key and the background in the
// middle of a drag, two fingers and random touches anywhere; nothing is left lifted or playing
// and the level can always be finished.
#include "engine/base/Random.h"
#include "engine/input/KeyCode.h"
#include "tests/game/firstaid/firstaid_fixture.h"

namespace {

class FirstAidRough : public firstaidtest::FirstAidFixture {
 protected:
  // Only the water spray in colour, as it is after the first three tools.
  void openOnly(const char* due) {
    for (const char* name : LevelThree::ToolOrder) tool(name)->setColor({166, 166, 166});
    tool(due)->setColor({255, 255, 255});
  }
  bool somethingLifted() const { return level()->getDropTargetNode() || level()->getDropIcon(); }

  // From whatever state the level is in, every tool still due is used until the level ends.
  void finishFromHere() {
    for (int round = 0; round < 30 && level() && level()->isLevelActive(); ++round) {
      if (isOpen("niezi")) {
        for (int i = 1; i <= LevelThree::TargetCount; ++i) {
          if (!item("mifengci", "mifengci" + std::to_string(i))) continue;
          stingToTray(i);
          stepSeconds(0.8);
        }
      } else if (isOpen("bingdai")) {
        for (int i = 1; i <= LevelThree::TargetCount; ++i) {
          eng::Node* bump = item("bao", "bao" + std::to_string(i));
          if (!bump->isVisible() || !tool("bingdai")->isVisible()) continue;
          lift("bingdai");
          moveTo(placeOf(bump));
          release();
          stepSeconds(3.5);
        }
        stepSeconds(0.5);
      } else if (isOpen("xiaoyanpenji")) {
        sprayAll();
      } else if (isOpen("pentou")) {
        washAll();
      } else if (isOpen("zhenxian")) {
        const int h = level()->getStitchesDone(0) < LevelThree::StitchCount ? 0 : 1;
        lift("zhenxian");
        zoomOver(h);
        for (int stitch = level()->getStitchesDone(h) + 1; stitch <= LevelThree::StitchCount;
             ++stitch) {
          makeStitch(h, stitch);
        }
        stepSeconds(0.4);
        release();
        stepSeconds(1.2);
      }
      stepSeconds(0.5);
    }
  }
};

// A cancel is a release: the spray goes home, its loop stops and the next touch is taken.
TEST_F(FirstAidRough, ACancelledTouchLetsGoOfTheTool) {
  start();
  openOnly("pentou");
  lift("pentou");
  moveTo(waterOn(item("wuni", "wuni2")));
  ASSERT_EQ(loopsPlaying(), 1);
  touchCancel(_finger);
  EXPECT_EQ(loopsPlaying(), 0);
  EXPECT_FALSE(level()->isSpraying());
  stepSeconds(0.4);
  EXPECT_FALSE(somethingLifted());
  lift("pentou");
  EXPECT_NE(level()->getDropIcon(), nullptr);
  release();
}

TEST_F(FirstAidRough, TheBackKeyMidSprayLeavesNoLoopPlaying) {
  start();
  openOnly("xiaoyanpenji");
  lift("xiaoyanpenji");
  workOn(sprayOn(item("shangkou", "shangkou1")), 0.3);
  ASSERT_EQ(loopsPlaying(), 1);
  const int stops = countAudio("effect", "stop id=");
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.5);
  EXPECT_EQ(_housesBuilt.back(), House::Map);
  EXPECT_EQ(LevelThree::gameLevelThree.get(), nullptr);
  EXPECT_EQ(loopsPlaying(), 0);
  EXPECT_GT(countAudio("effect", "stop id="), stops);
}

TEST_F(FirstAidRough, TheBackgroundMidDragAndASecondFingerChangeNothing) {
  start();
  lift("niezi");
  pull(1);
  // A second finger on another tool is refused while the first drags.
  touchDown(centreOf(tool("niezi")), 1);
  touchMove(centreOf(tool("niezi")) + eng::Vec2(80, 0), 1);
  touchUp(centreOf(tool("niezi")) + eng::Vec2(80, 0), 1);
  EXPECT_NE(level()->getHeldSting(), nullptr);
  _app.applicationDidEnterBackground();
  stepSeconds(2);
  _app.applicationWillEnterForeground();
  step();
  overTray();
  stepSeconds(0.8);
  release();
  EXPECT_EQ(items("mifengci")->getChildrenCount(), 2u);
  EXPECT_FALSE(somethingLifted());
}

// Random taps, drags, holds, cancels and second fingers anywhere below the menu buttons, now and
// then with the app sent away: afterwards nothing is lifted or playing, and the level finishes.
TEST_F(FirstAidRough, RandomTouchesNeverStickTheLevel) {
  for (long seed : {3L, 11L, 29L}) {
    SCOPED_TRACE(seed);
    start();
    eng::Random hands(seed);
    auto somewhere = [&] {
      return eng::Vec2(float(hands.randomInt(0, 767)), float(hands.randomInt(0, 900)));
    };
    for (int i = 0; i < 500; ++i) {
      const eng::Vec2 from = somewhere();
      const int id = hands.randomInt(0, 4) == 0 ? 1 : 0;
      switch (hands.randomInt(0, 5)) {
        case 0:
          tap(from, id);
          break;
        case 1:
        case 2: {
          const eng::Vec2 to = somewhere();
          touchDown(from, id);
          for (int k = 1; k <= 8; ++k) touchMove(from + (to - from) * (k / 8.0f), id);
          touchUp(to, id);
          break;
        }
        case 3:
          touchDown(from, id);
          stepSeconds(0.3);
          touchMove(from + eng::Vec2(70, 10), id);
          touchCancel(from + eng::Vec2(70, 10), id);
          break;
        case 4:
          touchDown(from, id);
          stepSeconds(hands.randomInt(1, 6) * 0.1);
          touchUp(from, id);
          break;
        default:
          _app.applicationDidEnterBackground();
          step();
          _app.applicationWillEnterForeground();
          break;
      }
      stepSeconds(hands.randomInt(0, 3) * 0.1);
    }
    stepSeconds(4);
    ASSERT_NE(level(), nullptr);
    EXPECT_FALSE(somethingLifted());
    EXPECT_EQ(loopsPlaying(), 0);
    finishFromHere();
    EXPECT_FALSE(level()->isLevelActive());
    stepSeconds(5);
    EXPECT_EQ(_housesBuilt.back(), House::Map);
  }
}

}  // namespace
