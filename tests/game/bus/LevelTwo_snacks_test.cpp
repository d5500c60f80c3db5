// Snacks and drinks: the drop tests while the finger moves, the timed eating and drinking, every
// item servable again, and each girl's steps kept apart.
#include "tests/game/bus/LevelTwo_fixture.h"

namespace bustest {
namespace {

// Runs the eating and drinking timelines of the bus level against a stepped clock. Each test
// starts with the level and its bar open, presses a panel button, serves items to a girl and then
// checks pictures, scales, sounds and ready flags at chosen moments. A panel must be opened before
// its items are served, and times add up from one step call to the next.
class SnackTest : public BusFixture {
 protected:
  void SetUp() override {
    BusFixture::SetUp();
    open();
    openBar();
  }
};

// Times run from the drop: the panel item is back at full size by 0.2 s, the plate is at the mouth
// by 1.05 s, chewing shows at 1.35 s, the happy mouth at 2.35 s, and the girl is ready again by
// 3.05 s.
TEST_F(SnackTest, ASnackOnAPlateIsEatenInTimedStepsAndThePanelItemComesBack) {
  press(snackButton());
  const eng::Vec2 mouthWorld = worldOf(mouth(1));
  serveSnack(2, 1);
  EXPECT_FALSE(level()->isSnackReady(1));
  EXPECT_TRUE(level()->isSnackReady(2));
  EXPECT_EQ(firstChildPicture(plate(1)), "tiandian2_guanka2.png");
  EXPECT_TRUE(snack(2)->isVisible());
  EXPECT_EQ(dragCopies(), 0);
  EXPECT_EQ(picture(mouth(1)), "gaoxing_mouth_girl1.png");
  stepSeconds(0.2);
  EXPECT_FLOAT_EQ(snack(2)->getScale(), 1.0f);
  // The plate reaches the mouth itself, taken through the window's space.
  stepSeconds(0.85);
  EXPECT_LT(worldOf(plate(1)).distance(mouthWorld), 2.0f);
  EXPECT_FLOAT_EQ(plate(1)->getScale(), 0.0f);
  EXPECT_EQ(effectCount("eat.mp3"), 1);
  // Done is reported once the plate has arrived, while the girl herself becomes ready only after
  // the chewing steps.
  EXPECT_TRUE(level()->isSnackDone());
  stepSeconds(0.3);
  EXPECT_EQ(picture(mouth(1)), "chidongxi_mouth_girl2.png");
  stepSeconds(1.0);
  EXPECT_EQ(picture(mouth(1)), "gaoxing_mouth_girl1_renwu.png");
  stepSeconds(0.7);
  EXPECT_TRUE(level()->isSnackReady(1));
  EXPECT_EQ(picture(mouth(1)), "nanguo_mouth_girl1.png");
  // Served again: the next drag puts the plate back home first.
  serveSnack(2, 1);
  EXPECT_FALSE(level()->isSnackReady(1));
  EXPECT_FLOAT_EQ(plate(1)->getScale(), 1.0f);
  stepSeconds(1.1);
  EXPECT_EQ(effectCount("eat.mp3"), 2);
}

TEST_F(SnackTest, ASnackReleasedAwayFromThePlatesFliesBackToThePanel) {
  press(snackButton());
  carry(snack(4), centreOf(snack(4)) + eng::Vec2(0, 300));
  EXPECT_NE(level()->getDropIcon(), nullptr);
  EXPECT_FALSE(snack(4)->isVisible());
  // One frame more than the flight time, so that the landing has been handled when the panel item
  // is checked.
  stepSeconds(LevelTwo::ReturnSeconds + Frame);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(snack(4)->isVisible());
  EXPECT_TRUE(level()->isSnackReady(1));
  EXPECT_TRUE(level()->isSnackReady(2));
}

TEST_F(SnackTest, ADrinkLeavesOnTheGirlsSideAndHerHolderComesBackEmpty) {
  press(drinkButton());
  serveDrink(3, 2);
  EXPECT_FALSE(level()->isDrinkReady(2));
  EXPECT_EQ(firstChildPicture(cup(2)), "yinliao3_guanka2.png");
  EXPECT_EQ(effectCount("drink.mp3"), 1);
  eng::Node* straw = role({"yinliao", "yinliaoxiguan"});
  EXPECT_TRUE(straw->isVisible());
  stepSeconds(0.3);
  EXPECT_EQ(picture(mouth(2)), "hedongxi_mouth_girl2.png");
  stepSeconds(1.8);
  EXPECT_FALSE(straw->isVisible());
  EXPECT_EQ(picture(brows(2)), "gaoxing_eyebrows_girl2.png");
  stepSeconds(0.3);
  // The cup's home is at x 601.5, so a position past 700 means it is still away to the right; 0.25
  // s later it is home and has no drink picture left.
  EXPECT_GT(cup(2)->getPositionX(), 700);
  stepSeconds(0.25);
  EXPECT_TRUE(level()->isDrinkReady(2));
  EXPECT_TRUE(level()->isDrinkDone());
  EXPECT_EQ(cup(2)->getPosition(), eng::Vec2(601.5f, 395.5f));
  EXPECT_TRUE(cup(2)->getChildren().empty());
  stepSeconds(1.6);
  EXPECT_EQ(picture(mouth(2)), "nanguo_mouth_girl2.png");
}

// The drink starts while the snack is still on its way. One eating sound and a ready girl
// afterwards show that the snack ran to its end, and the second snack shows she can still be
// served.
TEST_F(SnackTest, GirlOnesDrinkNeverCutsOffHerSnack) {
  press(snackButton());
  serveSnack(1, 1);
  stepSeconds(0.3);
  press(drinkButton());
  serveDrink(1, 1);
  EXPECT_FALSE(level()->isDrinkReady(1));
  stepSeconds(3.0);
  EXPECT_TRUE(level()->isSnackReady(1));
  EXPECT_EQ(effectCount("eat.mp3"), 1);
  press(snackButton());
  serveSnack(5, 1);
  stepSeconds(1.1);
  EXPECT_EQ(effectCount("eat.mp3"), 2);
}

TEST_F(SnackTest, BothGirlsEatAndDrinkAtOnce) {
  press(snackButton());
  serveSnack(1, 1);
  serveSnack(3, 2);
  EXPECT_FALSE(level()->isSnackReady(1));
  EXPECT_FALSE(level()->isSnackReady(2));
  press(drinkButton());
  serveDrink(2, 2);
  serveDrink(6, 1);
  EXPECT_FALSE(level()->isDrinkReady(1));
  EXPECT_FALSE(level()->isDrinkReady(2));
  // Long enough for the snack, the longer of the two waits: about 3.05 s against 2.65 s for a
  // drink.
  stepSeconds(3.1);
  for (int girl : {1, 2}) {
    EXPECT_TRUE(level()->isSnackReady(girl)) << girl;
    EXPECT_TRUE(level()->isDrinkReady(girl)) << girl;
  }
  EXPECT_EQ(effectCount("eat.mp3"), 2);
  EXPECT_EQ(effectCount("drink.mp3"), 2);
}

TEST_F(SnackTest, AClosedPanelsItemsCannotBePickedUp) {
  press(snackButton());
  press(drinkButton());
  // The snack panel is closed (scaled to nothing): a touch where its items were lifts nothing.
  touchDown(eng::Vec2(20, 20));
  stepSeconds(0.2);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  touchUp(eng::Vec2(20, 20));
  EXPECT_FLOAT_EQ(bar({"button1_guanka2", "waihuan"})->getScale(), 0.0f);
}

}  // namespace
}  // namespace bustest
