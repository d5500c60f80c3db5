// Taking a bag off the belt: only a sideways slide lifts it, never a hold; a bag let go away
// from the scanner rides back and can be taken again.
#include "engine/input/KeyCode.h"
#include "tests/game/SaoMa_fixture.h"

namespace {

using saomatest::SaoMaFixture;

// Drives the belt with scripted touches and checks the level's state after each one. SetUp opens a
// checkout with the Bill98 bags, and a test that takes a bag first waits until it is ready. From
// there a bag is either lifted, carried and released, or left on the belt. The icon under the
// finger and the visibility of the bag itself show which of the two happened.
class SaoMaTouchTest : public SaoMaFixture {
 protected:
  void SetUp() override {
    SaoMaFixture::SetUp();
    // The bags and shoppers go into GameData before the level opens on them. If opening fails, the
    // fatal assertion in SetUp keeps the test body from running, so the tests use level() without
    // checking it.
    prepareChain(saomatest::Bill98);
    ASSERT_NE(openCheckout(), nullptr);
  }
};

TEST_F(SaoMaTouchTest, TheFirstBagRidesInWithTheBeltAndIsReadyAfterOnePointSevenSeconds) {
  // 1.2 s wait, then 0.5 s on the belt; the first frame is the one the level entered on.
  const int frames = waitReady();
  EXPECT_NEAR(frames, framesIn(1.2 + 0.5), 1);
  eng::Node* slot = layoutNode("daizhuangwupin");
  EXPECT_FLOAT_EQ(slot->getPositionX(), 100.0f);
  EXPECT_FLOAT_EQ(slot->getPositionY(), 358.0f);
  // The bag is a child of the slot, so the slot's position above is where the ride ends.
  EXPECT_EQ(bag(0)->getParent(), slot);
  EXPECT_EQ(level()->getGoodsId(), saomatest::Bill98[0]);
  eng::Node* belt = layoutNode("chuansongdai");
  EXPECT_FLOAT_EQ(belt->getPositionX(), -27.5f);
}

TEST_F(SaoMaTouchTest, OnlyASidewaysMoveOfMoreThanFiftyPointsLiftsTheBag) {
  struct Move {
    float dx, dy;
    bool lifts;
  };
  // Only the horizontal part counts, and exactly 50 is not enough: (49, 49) is about 69 points
  // long yet lifts nothing.
  const Move moves[] = {
      {50, 0, false},  {-50, 0, false}, {51, 0, true},    {-51, 0, true},
      {0, 200, false}, {30, -150, false}, {49, 49, false}, {80, 40, true},
  };
  ASSERT_GE(waitReady(), 0);
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << "dx " << m.dx << " dy " << m.dy);
    const eng::Vec2 p = bagPoint();
    touchDown(p);
    touchMove(p + eng::Vec2(m.dx, m.dy));
    EXPECT_EQ(level()->getDropIcon() != nullptr, m.lifts);
    EXPECT_EQ(bag(0)->isVisible(), !m.lifts);
    touchUp(p + eng::Vec2(m.dx, m.dy));
    // The 0.3 s flight home plus some slack, so the next case starts with the bag back on the
    // belt.
    stepSeconds(0.3 + 0.1);
    EXPECT_EQ(level()->getDropIcon(), nullptr);
    EXPECT_EQ(level()->getDropTargetNode(), nullptr);
    EXPECT_TRUE(bag(0)->isVisible());
  }
}

TEST_F(SaoMaTouchTest, HoldingTheBagStillNeverLiftsIt) {
  ASSERT_GE(waitReady(), 0);
  const eng::Vec2 p = bagPoint();
  touchDown(p);
  touchMove(p + eng::Vec2(20, 0));
  stepSeconds(3.0);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(bag(0)->isVisible());
  // Still the same touch: the slide that finally goes far enough lifts the bag.
  touchMove(p + eng::Vec2(60, 0));
  // This move is only 40 points past the previous one, so the distance must be measured from where
  // the touch began.
  EXPECT_NE(level()->getDropIcon(), nullptr);
}

TEST_F(SaoMaTouchTest, ABagCannotBeTakenWhileItRidesIn) {
  // Still inside the 1.2 s wait, before the 0.5 s ride starts.
  stepSeconds(1.0);
  ASSERT_FALSE(level()->isWuPinReady());
  const eng::Vec2 p = centreOf(bag(0));
  touchDown(p);
  touchMove(p + eng::Vec2(120, 0));
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  touchUp(p + eng::Vec2(120, 0));
}

TEST_F(SaoMaTouchTest, ABagDroppedBeforeTheScannerReturnsAndCanBeTakenAgain) {
  ASSERT_GE(waitReady(), 0);
  const eng::Vec2 home = bagPoint();
  liftBag();
  // The label is 40 points short of the light, far outside the margin of 1 that a 122-wide label
  // gives (122 / 2 - 60).
  const eng::Vec2 shortOfScanner = scanPoint(-40);
  touchMove(shortOfScanner);
  touchUp(shortOfScanner);
  eng::Sprite* icon = level()->getDropIcon();
  ASSERT_NE(icon, nullptr);
  // The icon flies home in 0.3 s and the bag shows again.
  stepSeconds(0.3 - 2 * Frame);
  EXPECT_NE(level()->getDropIcon(), nullptr);
  EXPECT_FALSE(bag(0)->isVisible());
  stepSeconds(3 * Frame);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(bag(0)->isVisible());
  EXPECT_NEAR(centreOf(bag(0)).x, home.x, 0.01f);
  EXPECT_NEAR(centreOf(bag(0)).y, home.y, 0.01f);
  EXPECT_EQ(GameData::getInstance()->_runningTotal, 0);
  EXPECT_EQ(countAudio("effect", "play saoma.mp3"), 0);

  scanBag();
  EXPECT_EQ(GameData::getInstance()->_runningTotal, goodsPrice(saomatest::Bill98[0]));
  EXPECT_EQ(level()->getWuPinIndex(), 1);
}

TEST_F(SaoMaTouchTest, ACancelledTouchReleasesTheBagInsteadOfLockingTheBelt) {
  ASSERT_GE(waitReady(), 0);
  liftBag();
  touchCancel(bagPoint() + eng::Vec2(70, 0));
  stepSeconds(0.4);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  EXPECT_TRUE(bag(0)->isVisible());
  // A full scan after the cancel shows that the belt accepts touches again.
  scanBag();
  EXPECT_EQ(level()->getWuPinIndex(), 1);
}

TEST_F(SaoMaTouchTest, TheBackKeyReturnsToTheMapOnlyFromTheCheckout) {
  // Only the index changes; the checkout stays open, so the first press tests the key under
  // another house's number.
  GameScene::_houseIndex = 2;
  pressKey(eng::KeyCode::Back);
  // Both presses get the same wait, so the level surviving the first is not just a matter of
  // looking too early.
  stepSeconds(1.1);
  EXPECT_NE(level(), nullptr);
  GameScene::_houseIndex = SaoMa::HouseIndex;
  pressKey(eng::KeyCode::Back);
  stepSeconds(1.1);
  EXPECT_EQ(level(), nullptr);
  EXPECT_EQ(GameScene::_houseIndex, 0);
  EXPECT_EQ(_housesBuilt.back(), 0);
}

}  // namespace
