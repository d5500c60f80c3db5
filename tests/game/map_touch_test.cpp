// Choosing a station: buildings and signboards choose, trees and cars do not, the first choice
// is the only one, and no tap ever starts a second level switch.
#include "engine/input/KeyCode.h"
#include "game/app/MenuLayer.h"
#include "tests/game/map_fixture.h"

namespace {

using maptest::MapFixture;

// Touches the map at window points and reads the outcome from the host's curIdx, the audio events,
// the log and the stations' animations. These records pile up, so a test that counts one touch
// clears them first.
class MapTouchTest : public MapFixture {
 protected:
  // curIdx 0 is also the first station's number, so it cannot show by itself that nothing was
  // chosen; the sound, the log and the seven daiji animations settle that. The zero counts need a
  // record free of earlier button sounds.
  void expectNothingChosen() {
    EXPECT_TRUE(map()->isTouchEnabled());
    EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 0);
    EXPECT_EQ(countLogPrefix("lastIdx:"), 0);
    EXPECT_EQ(host()->curIdx, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(station(i)->getCurrentAnimationName(), "daiji");
  }
};

// Each of the 14 passes opens the map afresh, because a choice switches its touches off. One
// choice plays one sound and changes one station's animation, leaving the other six on daiji.
TEST_F(MapTouchTest, EachBuildingAndEachSignboardChoosesItsStation) {
  for (bool bySign : {false, true}) {
    for (int chosen = 0; chosen < 7; ++chosen) {
      SCOPED_TRACE(testing::Message() << (bySign ? "signboard " : "building ") << chosen);
      openMap();
      _audio->clearEvents();
      touchDown(bySign ? signPoint(chosen) : stationPoint(chosen));
      EXPECT_EQ(host()->curIdx, chosen);
      EXPECT_FALSE(map()->isTouchEnabled());
      EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 1);
      for (int other = 0; other < 7; ++other) {
        EXPECT_EQ(station(other)->getCurrentAnimationName(), other == chosen ? "xuanze" : "daiji");
      }
    }
  }
}

// A building keeps playing its choice; a signboard plays it once.
TEST_F(MapTouchTest, SignboardPlaysTheChoiceOnceABuildingForEver) {
  for (bool bySign : {false, true}) {
    SCOPED_TRACE(bySign ? "signboard" : "building");
    openMap();
    // Rebuilds the map, so it has to come before the listener is set: one set earlier would sit on
    // a skeleton of the replaced layer.
    standAt(2);
    int loops = 0;
    station(2)->setAnimationCompleteListener([&loops](const std::string& name, int) {
      loops += name == "xuanze";
    });
    touchDown(bySign ? signPoint(2) : stationPoint(2));
    const float length = station(2)->findAnimation("xuanze")->duration;
    // Three and a half lengths end between two completions: a looping building has finished at 1,
    // 2 and 3 lengths, a signboard's choice at 1 only.
    step(framesIn(length * 3.5));
    EXPECT_EQ(loops, bySign ? 1 : 3);
  }
}

TEST_F(MapTouchTest, TreesCarsAndOpenGroundChooseNothing) {
  openMap();
  std::vector<eng::Vec2> points;
  for (const char* tree : {"guanmu1", "guanmucong3", "guanmu2", "guanmucong4", "guanmu5",
                           "guanmucong6"}) {
    points.push_back(pointOf(static_cast<eng::Skeleton*>(map()->getStationLayer()->getChildByName(tree))));
  }
  // The car's own hit box lies right of its origin; both halves are touched.
  eng::Skeleton* car = map()->getRearCar();
  points.push_back(car->convertToWorldSpace(eng::Vec2(10, 30)));
  points.push_back(car->convertToWorldSpace(eng::Vec2(-10, 30)));
  points.push_back(eng::Vec2(740, 980));
  for (eng::Vec2 p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    tap(p);
    expectNothingChosen();
  }
}

TEST_F(MapTouchTest, ATouchNobodyTookFoldsAnOpenMenu) {
  openMap();
  eng::Sprite* menuButton = MenuLayer::XMenuSprite.get();
  ASSERT_NE(menuButton, nullptr);
  tap(centreOf(menuButton));
  stepSeconds(1.2);
  ASSERT_TRUE(MenuLayer::isUnfolded());
  // Opening the menu plays buttonup.mp3 too, which would spoil the zero count in
  // expectNothingChosen.
  _audio->clearEvents();
  touchDown(pointOf(static_cast<eng::Skeleton*>(map()->getStationLayer()->getChildByName("guanmu1"))));
  stepSeconds(0.5);
  EXPECT_FALSE(MenuLayer::isUnfolded());
  expectNothingChosen();
}

TEST_F(MapTouchTest, SlidingOverAStationChoosesNothing) {
  openMap();
  // The touch starts on open ground; a station is chosen on touch-down, so moving and lifting over
  // station 5 must not count.
  touchDown(eng::Vec2(740, 980));
  touchMove(stationPoint(5));
  touchUp(stationPoint(5));
  expectNothingChosen();
}

// Only the first choice of a visit counts, however the later taps come.
TEST_F(MapTouchTest, LaterTapsNeverStartASecondLevelSwitch) {
  struct Case {
    const char* when;
    double after;  // seconds after the first tap
  };
  const Case cases[] = {{"next frame", 0.0}, {"during the drive", 0.6}, {"while loading", 2.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    openMap();
    _housesBuilt.clear();
    _logs.clear();
    _audio->clearEvents();
    tap(stationPoint(2));
    stepSeconds(c.after);
    // Station 2 is among the later taps, so repeating the same choice is covered as well as
    // changing it.
    for (int other : {4, 2, 6}) tap(stationPoint(other));
    tap(signPoint(1));
    EXPECT_EQ(host()->curIdx, 2);
    stepSeconds(6);
    EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 1);
    EXPECT_EQ(countLogPrefix("lastIdx:"), 1);
    EXPECT_EQ(countLogPrefix("333: "), 1);
    ASSERT_EQ(_housesBuilt.size(), 1u);
    EXPECT_EQ(_housesBuilt[0], 6);
  }
}

TEST_F(MapTouchTest, BackKeyAsksForTheQuitMessage) {
  openMap();
  pressKey(eng::KeyCode::Back);
  EXPECT_EQ(countCalls("showMessage"), 1);
  expectNothingChosen();
}

}  // namespace
