// The button bar and its panels, the bow-tie box, the back key and the end of the ride.
#include "engine/input/KeyCode.h"
#include "tests/game/bus/LevelTwo_fixture.h"

namespace bustest {
namespace {

class BarTest : public BusFixture {
 protected:
  void SetUp() override {
    BusFixture::SetUp();
    open();
    openBar();
  }
};

TEST_F(BarTest, ASecondPressClosesThePanelAndSendsTheButtonsHome) {
  eng::Node* panel = bar({"button1_guanka2", "liuzhongtiandian_button1"});
  press(snackButton());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(bar({"button1_guanka2", "waihuan"})->getScale(), 1.0f);
  // The drink button closes the snack panel, opens its own and makes room.
  press(drinkButton());
  EXPECT_FLOAT_EQ(panel->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(bar({"button2_guanka2", "liuzhongyinliao"})->getScale(), 1.0f);
  EXPECT_EQ(drinkButton()->getPosition(), eng::Vec2(326, 118.5f));
  press(drinkButton());
  EXPECT_FLOAT_EQ(bar({"button2_guanka2", "liuzhongyinliao"})->getScale(), 0.0f);
  EXPECT_EQ(drinkButton()->getPosition(), eng::Vec2(280, 118.5f));
}

TEST_F(BarTest, ATappedBowTieFliesToThePreviewAndBothGirlsWearIt) {
  press(bowTieButton());
  EXPECT_TRUE(level()->isPanelOpen());
  for (int tie : {3, 5, 5}) {
    _audio->clearEvents();
    tapNode(box({"button_lingjie", ("lingjie" + std::to_string(tie)).c_str()}));
    stepSeconds(0.45);
    EXPECT_EQ(effectCount("buttonclothes.mp3"), 0);
    stepSeconds(0.1);
    const std::string worn = "kuangneilingjie" + std::to_string(tie) + "_kuang.png";
    EXPECT_EQ(effectCount("buttonclothes.mp3"), 1);
    EXPECT_EQ(firstChildPicture(box({"kuangneilingjie"})), worn);
    for (const char* girl : {"girl1_guanka2", "girl2_guanka2"}) {
      eng::Node* slot = role({girl, "kuangneilingjie"});
      EXPECT_EQ(slot->getChildren().size(), 1u);
      EXPECT_EQ(firstChildPicture(slot), worn) << girl;
    }
  }
  // The buttons of the bar are dead while the box is open.
  tapNode(snackButton());
  EXPECT_FALSE(bar({"button1_guanka2", "liuzhongtiandian_button1"})->isVisible());
  // A bow tie still flying when the tick closes the box lands all the same.
  tapNode(box({"button_lingjie", "lingjie1"}));
  tapNode(box({"duihao"}));
  EXPECT_FALSE(level()->isPanelOpen());
  EXPECT_TRUE(level()->isBowTieSeen());
  EXPECT_EQ(picture(mouth(2)), "gaoxing_mouth_girl1_renwu.png");
  stepSeconds(1.1);
  EXPECT_EQ(firstChildPicture(role({"girl1_guanka2", "kuangneilingjie"})), "kuangneilingjie1_kuang.png");
  EXPECT_EQ(picture(mouth(2)), "nanguo_mouth_girl2.png");
  // Closed, its bow ties and tick no longer answer.
  tapNode(box({"button_lingjie", "lingjie2"}));
  stepSeconds(0.6);
  EXPECT_EQ(firstChildPicture(role({"girl1_guanka2", "kuangneilingjie"})), "kuangneilingjie1_kuang.png");
}

TEST_F(BarTest, EveryActivityUsedEndsTheRideOnceWithAStarBurstAndTheMap) {
  press(snackButton());
  serveSnack(1, 2);
  press(drinkButton());
  serveDrink(1, 2);
  stepSeconds(3.0);
  tapNode(musicButton());
  stepSeconds(0.6);
  tapNode(playerButton("xia_mp3"));
  _housesBuilt.clear();
  _audio->clearEvents();
  // The check runs every second; the burst follows a second after it.
  stepSeconds(LevelTwo::CompletionCheckSeconds + LevelBase::BurstSeconds + Frame);
  EXPECT_EQ(effectCount("buttonclothes.mp3"), 1);
  EXPECT_FALSE(level()->isSnackDone());
  // The back key during the wait does not build the map a second time.
  director()->queueKeyReleased(eng::KeyCode::Back);
  stepSeconds(6.0);
  EXPECT_EQ(_housesBuilt, std::vector<int>{House::Map});
}

TEST_F(BarTest, TheBackKeyReturnsToTheMap) {
  _housesBuilt.clear();
  director()->queueKeyReleased(eng::KeyCode::Back);
  stepSeconds(2.5);
  EXPECT_EQ(_housesBuilt, std::vector<int>{House::Map});
}

}  // namespace
}  // namespace bustest

namespace bustest {
namespace {

using WinkTest = BusFixture;

TEST_F(WinkTest, TheGirlsWinkInTurnAndTheirEyesOpenAgain) {
  open();
  bool winked[2] = {false, false};
  const char* eyes[2] = {"girl1", "girl2"};
  for (int frame = 0; frame < framesIn(120); ++frame) {
    step();
    for (int girl = 0; girl < 2; ++girl) {
      const std::string g = eyes[girl];
      eng::Node* eye = role({(g + "_guanka2").c_str(), ("biyan_" + g + "_guanka2").c_str(), ("biyan1_" + g + "_guanka2").c_str()});
      ASSERT_NE(eye, nullptr);
      winked[girl] = winked[girl] || picture(eye).rfind("biyan", 0) == 0;
    }
  }
  EXPECT_TRUE(winked[0]);
  EXPECT_TRUE(winked[1]);
  stepSeconds(0.3);
  EXPECT_EQ(picture(role({"girl1_guanka2", "biyan_girl1_guanka2", "biyan1_girl1_guanka2"})), "yanjing_girl1_guanka2.png");
}

}  // namespace
}  // namespace bustest
