// Paying: notes and coins carried into their slots, the coin's offset, pieces let go elsewhere,
// the drawer closing and the new host on the map.
#include "engine/core/Director.h"
#include "engine/input/KeyCode.h"
#include "game/map/SelectScene.h"
#include "tests/game/FuKuan_fixture.h"

namespace {

using fukuantest::FuKuanFixture;

// Pays bills at the till with finger gestures and follows the money from the wallet places through
// the slots to the closing drawer and the map. Each test writes a bill into GameData, opens the
// till and waits for the drawer, because the slots slide with it and a finger aimed earlier would
// miss them. Amount given, pieces still owed and visible slots must agree after every gesture.
// Once nothing is owed the level closes by itself and a new host takes over, while the back key
// returns to the map by another path.
class FuKuanPayTest : public FuKuanFixture {};

TEST_F(FuKuanPayTest, ANoteDroppedOverItsSlotIsGivenOnceAndItsPlaceStaysEmpty) {
  ASSERT_NE(openTill(98), nullptr);
  waitOpen();
  eng::Node* fifty = place("50_zhibi_zhaoqian");
  lift("50_zhibi_zhaoqian");
  EXPECT_FALSE(fifty->isVisible());
  EXPECT_EQ(dropIcons(), 1);
  const eng::Vec2 over = fingerOverSlot("50_zhibi_zhaoqian", 50);
  // The piece goes in during the move, with the finger still down; the release is not needed.
  touchMove(over);
  EXPECT_EQ(level()->getMoneyGiven(), 50);
  EXPECT_EQ(level()->getStillToGive(50), 0);
  EXPECT_EQ(dropIcons(), 0);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 1);
  // More moves over the slot and the release give nothing more.
  touchMove(over + eng::Vec2(4, 0));
  touchUp(over);
  stepSeconds(0.5);
  EXPECT_EQ(level()->getMoneyGiven(), 50);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 1);
  EXPECT_FALSE(fifty->isVisible());
  // The bill of 98 needs a single 50, so its slot has nothing more to take and hides.
  EXPECT_FALSE(slot(50)->isVisible());
  EXPECT_FALSE(level()->isClosing());
}

TEST_F(FuKuanPayTest, TheTwentySlotHidesOnlyAfterTheSecondTwentyOfNinetyEight) {
  ASSERT_NE(openTill(98), nullptr);
  waitOpen();
  // The nine tens of 98 are 50, 20 and 20. The two twenties lie in places of their own but share
  // one slot, which counts down from 2.
  give("20_zhibi_zhaoqian", 20);
  EXPECT_EQ(level()->getStillToGive(20), 1);
  EXPECT_TRUE(slot(20)->isVisible());
  give("20_zhibi_zhaoqian1", 20);
  EXPECT_EQ(level()->getStillToGive(20), 0);
  EXPECT_FALSE(slot(20)->isVisible());
  EXPECT_EQ(level()->getMoneyGiven(), 40);
}

TEST_F(FuKuanPayTest, TheDrawerClosesAfterTheLastPieceOfOneHundredTwentyFour) {
  ASSERT_NE(openTill(124), nullptr);
  waitOpen();
  give("50_zhibi_zhaoqian1", 50);
  give("2_yingbi_zhaoqian", 2);
  give("20_zhibi_zhaoqian", 20);
  give("50_zhibi_zhaoqian2", 50);
  // Four of the five pieces make 122, given in mixed order. Closing depends on what is still owed,
  // not on which piece comes last.
  EXPECT_FALSE(level()->isClosing());
  give("2_yingbi_zhaoqian1", 2);
  EXPECT_EQ(level()->getMoneyGiven(), 124);
  EXPECT_TRUE(level()->isClosing());
  // This includes the 1, 5 and 10 slots, which this bill never needed.
  for (int value : FuKuan::Values) EXPECT_FALSE(slot(value)->isVisible()) << value;

  eng::Node* drawer = layoutNode("chouti_bg_zhaoqian");
  eng::Node* slots = layoutNode("qianbiweizhi");
  // One frame before the delay ends the drawer must still be fully open; the next step covers that
  // frame and the whole slide.
  stepSeconds(FuKuan::CloseDelaySeconds - Frame);
  EXPECT_FLOAT_EQ(drawer->getPositionY(), FuKuan::DrawerOpenY);
  stepSeconds(FuKuan::SlideSeconds + Frame);
  EXPECT_FLOAT_EQ(drawer->getPositionY(), FuKuan::DrawerClosedY);
  EXPECT_FLOAT_EQ(slots->getPositionY(), FuKuan::SlotsGoneY);
}

// Where the finger is against the slot's centre, and whether the piece goes in.
struct Offset {
  // Horizontal distance in points from the slot's centre to the finger, positive to the right.
  float dx;
  bool given;
};

TEST_F(FuKuanPayTest, ACoinIsTakenOneIconWidthAndSixtyPointsRightOfItsSlot) {
  // The coin slot's left 70 points count (its right 50 are the handle margin); its centre is 60
  // points in. The level tests 62 points (a 2-point icon and 60) left of the finger.
  const Offset offsets[] = {{62, true}, {0, false}, {10, true}, {-10, false}, {62 + 8, true},
                            {62 + 12, false}, {62 - 58, true}};
  for (const Offset& o : offsets) {
    SCOPED_TRACE(o.dx);
    // A fresh till for each offset, so a coin given in one case is back in the wallet for the
    // next.
    ASSERT_NE(openTill(98), nullptr);
    waitOpen();
    ASSERT_FLOAT_EQ(iconWidth(place("1_yingbi_zhaoqian")), 2.0f);
    // The tested point lies at dx - 62 from the centre. For 0 that is 2 points outside the left
    // edge, and for 4 it is 2 points inside. For 70 it is 68 points in and still counts, while 74
    // gives 72 and falls in the handle margin.
    carry("1_yingbi_zhaoqian", centreOf(slot(1)) + eng::Vec2(o.dx, 0));
    EXPECT_EQ(level()->getMoneyGiven(), o.given ? 1 : 0);
    stepSeconds(0.3 + Frame);
    EXPECT_EQ(dropIcons(), 0);
    // A refused coin needs 0.3 s to fly home before its place shows again; a given one leaves the
    // place hidden.
    EXPECT_EQ(place("1_yingbi_zhaoqian")->isVisible(), !o.given);
  }
}

TEST_F(FuKuanPayTest, ANoteIsTakenWhenTheFingerItselfIsOverItsSlot) {
  // The note slot is 170 wide: its left 120 count, widened by half the 130-point note (65).
  const Offset offsets[] = {{0, true}, {-85 - 32, true}, {-85 - 34, false}, {35 + 30, true},
                            {35 + 34, false}, {0 + 62 + 60, false}};
  for (const Offset& o : offsets) {
    SCOPED_TRACE(o.dx);
    ASSERT_NE(openTill(98), nullptr);
    waitOpen();
    // Measured from the centre, the counting part runs from -85 to 35, and the 65 extra points are
    // split between both sides, giving -117.5 to 67.5. So -117 and 65 go in, while -119 and 69 do
    // not. The 122 would land at 60 and go in if notes were shifted like coins.
    carry("50_zhibi_zhaoqian", centreOf(slot(50)) + eng::Vec2(o.dx, 0));
    EXPECT_EQ(level()->getMoneyGiven(), o.given ? 50 : 0);
  }
}

TEST_F(FuKuanPayTest, APieceOverTheSlotOfAnotherValueFliesBackAndCanBeCarriedAgain) {
  ASSERT_NE(openTill(98), nullptr);
  waitOpen();
  eng::Node* one = place("1_yingbi_zhaoqian");
  // The 1 coin over the 2 slot, then a note let go in the middle of the screen.
  carry("1_yingbi_zhaoqian", fingerOverSlot("1_yingbi_zhaoqian", 2));
  EXPECT_EQ(level()->getMoneyGiven(), 0);
  // In flight the piece is neither given nor home: its place stays hidden and its icon still
  // counts.
  EXPECT_FALSE(one->isVisible());
  EXPECT_EQ(dropIcons(), 1);
  stepSeconds(0.3 + Frame);
  EXPECT_TRUE(one->isVisible());
  EXPECT_EQ(dropIcons(), 0);
  carry("20_zhibi_zhaoqian", eng::Vec2(384, 700));
  stepSeconds(0.3 + Frame);
  EXPECT_TRUE(place("20_zhibi_zhaoqian")->isVisible());
  give("1_yingbi_zhaoqian", 1);
  give("20_zhibi_zhaoqian", 20);
  // Both pieces count after having been refused once, and the 2 slot still waits for its own coin.
  EXPECT_EQ(level()->getMoneyGiven(), 21);
  EXPECT_EQ(level()->getStillToGive(2), 1);
}

TEST_F(FuKuanPayTest, HoldingAPieceStillForATenthOfASecondLiftsIt) {
  ASSERT_NE(openTill(98), nullptr);
  waitOpen();
  eng::Node* five = place("5_yingbi_zhaoqian");
  touchDown(centreOf(piece(five)));
  // Stops two frames short of the hold time, so rounding to whole frames cannot lift the piece
  // early.
  step(framesIn(LevelBase::HoldSeconds) - 2);
  EXPECT_TRUE(five->isVisible());
  step(2);
  EXPECT_FALSE(five->isVisible());
  EXPECT_EQ(dropIcons(), 1);
  // The finger never left the wallet, so this release is over no slot and sends the coin home.
  touchUp(centreOf(piece(five)));
  stepSeconds(0.3 + Frame);
  EXPECT_TRUE(five->isVisible());
  EXPECT_EQ(dropIcons(), 0);
}

TEST_F(FuKuanPayTest, ACancelledDragTakesItsIconHomeAndTheTillStaysUsable) {
  ASSERT_NE(openTill(98), nullptr);
  waitOpen();
  lift("50_zhibi_zhaoqian");
  touchCancel(eng::Vec2(300, 600));
  stepSeconds(0.3 + Frame);
  EXPECT_EQ(dropIcons(), 0);
  EXPECT_TRUE(place("50_zhibi_zhaoqian")->isVisible());
  // The same note is given after the cancel, which would fail if the old drag still held it.
  give("50_zhibi_zhaoqian", 50);
  EXPECT_EQ(level()->getMoneyGiven(), 50);
}

TEST_F(FuKuanPayTest, TwoSecondsAfterTheLastPieceANewHostFadesInOnTheMapAtStationA) {
  ASSERT_NE(openTill(116), nullptr);
  GameScene* till = GameScene::gameScene.get();
  // Set away from 0 so that the zeros read at the end must come from the new host.
  till->lastIdx = 3;
  bool faded = false;
  float fadeSeconds = 0;
  const int listener = director()->addSceneChangeListener([&](eng::Scene*, bool fade, float d) {
    faded = fade;
    fadeSeconds = d;
  });
  waitOpen();
  giveAll();
  ASSERT_TRUE(level()->isClosing());
  // Two frames before the switch the old host still runs, and the bill is cleared only on leaving.
  stepSeconds(FuKuan::LeaveSeconds - 2 * Frame);
  EXPECT_EQ(GameScene::gameScene.get(), till);
  EXPECT_EQ(GameScene::_houseIndex, FuKuan::HouseIndex);
  EXPECT_EQ(GameData::getInstance()->_runningTotal, 116);
  stepSeconds(2 * Frame);
  EXPECT_TRUE(faded);
  EXPECT_FLOAT_EQ(fadeSeconds, FuKuan::FadeSeconds);
  EXPECT_EQ(GameScene::_houseIndex, House::Map);
  EXPECT_EQ(GameData::getInstance()->_runningTotal, 0);
  EXPECT_TRUE(GameScene::isrefresh);
  stepSeconds(FuKuan::FadeSeconds + Frame);
  // The listener writes to locals of this test, so it is removed as soon as the fade is over.
  director()->removeSceneChangeListener(listener);
  GameScene* host = GameScene::gameScene.get();
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host, till);
  EXPECT_FALSE(director()->isInTransition());
  EXPECT_EQ(host->lastIdx, 0);
  EXPECT_EQ(host->curIdx, 0);
  EXPECT_NE(dynamic_cast<SelectScene*>(host->getChildByTag(GameScene::ContentTag)), nullptr);
  EXPECT_EQ(level(), nullptr);
}

TEST_F(FuKuanPayTest, TheBackKeyDuringTheClosingWaitStillEndsOnTheMap) {
  // Pressed early the loading picture rebuilds first; pressed late the new host comes first
  // and the loading picture's rebuild follows on it.
  for (double after : {0.2, 0.8, 1.7}) {
    SCOPED_TRACE(after);
    ASSERT_NE(openTill(98), nullptr);
    waitOpen();
    giveAll();
    ASSERT_TRUE(level()->isClosing());
    stepSeconds(after);
    // Remembered so the check below proves that something was built after the key press, not just
    // that the map was built at some time.
    const int built = int(_housesBuilt.size());
    pressKey(eng::KeyCode::Back);
    // Long enough for both the closing wait with its fade and the loading picture to finish, in
    // whichever order they come.
    stepSeconds(4);
    EXPECT_GT(int(_housesBuilt.size()), built);
    EXPECT_EQ(_housesBuilt.back(), House::Map);
    EXPECT_EQ(GameScene::_houseIndex, House::Map);
    GameScene* host = GameScene::gameScene.get();
    ASSERT_NE(host, nullptr);
    EXPECT_NE(dynamic_cast<SelectScene*>(host->getChildByTag(GameScene::ContentTag)), nullptr);
    // The host the game points to must be the one on screen, with no older scene left running over
    // it.
    EXPECT_EQ(director()->getRunningScene(), host->getParent());
    EXPECT_EQ(level(), nullptr);
  }
}

TEST_F(FuKuanPayTest, TheBackKeyWhilePayingReturnsToTheMapAfterOneSecond) {
  ASSERT_NE(openTill(98), nullptr);
  waitOpen();
  give("50_zhibi_zhaoqian", 50);
  GameScene* till = GameScene::gameScene.get();
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.0 - 2 * Frame);
  EXPECT_NE(level(), nullptr);
  stepSeconds(2 * Frame);
  EXPECT_EQ(level(), nullptr);
  // Unlike a paid bill, the back key keeps the host and only changes what it shows.
  EXPECT_EQ(GameScene::gameScene.get(), till);
  EXPECT_EQ(_housesBuilt.back(), House::Map);
}

}  // namespace
