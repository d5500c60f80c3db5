// Taking the bag, carrying it and letting go: the lift rules, the cart's margin, the display
// while the bag is away, and fingers that do anything at any moment.
#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "engine/input/KeyCode.h"
#include "tests/game/DaMa_fixture.h"

namespace damatest {
namespace {

class DaMaDrag : public DaMaFixture {
 protected:
  // The drop icons on the level: the bag's copies under a finger.
  int dropIcons() const {
    int icons = 0;
    for (eng::Node* child : level()->getChildren()) icons += child->getName() == "daizhuangwupin";
    return icons;
  }
  int firstPrice() const { return goodsPrice(queueAfterShopping()[0].goods[0]); }
};

struct LiftCase {
  const char* what;
  eng::Vec2 move;
  bool lifts;
};
void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.what; }

class DaMaLift : public DaMaDrag, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(DaMaLift, AFirstMoveLiftsTheBagOnlyWhenItStaysWithinFiftyPointsSideways) {
  const LiftCase& c = GetParam();
  open();
  ASSERT_TRUE(waitReady());
  step(framesIn(0.5));  // past the bounce
  const eng::Vec2 down = bagFront();
  touchDown(down);
  touchMove(down + c.move);
  // However long the finger then stays, a sideways start never lifts the bag.
  step(framesIn(0.3));
  EXPECT_EQ(level()->getDropIcon() != nullptr, c.lifts) << c.what;
  EXPECT_EQ(bag()->isVisible(), !c.lifts) << c.what;
  EXPECT_EQ(dropIcons(), c.lifts ? 1 : 0) << c.what;
  if (c.lifts) {
    EXPECT_TRUE(displayReadsZeros()) << c.what;
    EXPECT_FLOAT_EQ(level()->getDropIcon()->getScale(), GameOther::getWindowBigScale() + 0.1f);
  } else {
    EXPECT_EQ(shownPrice(), priceReading(firstPrice())) << c.what;
  }
  touchUp(down + c.move);
}

INSTANTIATE_TEST_SUITE_P(Moves, DaMaLift,
                         ::testing::Values(LiftCase{"straight down", {0, -40}, true},
                                           LiftCase{"49 right", {49, 5}, true},
                                           LiftCase{"49 left and up", {-49, 60}, true},
                                           LiftCase{"50 right", {50, 0}, false},
                                           LiftCase{"far left", {-120, -30}, false}));

TEST_F(DaMaDrag, HoldingStillForATenthOfASecondLiftsTheBag) {
  open();
  ASSERT_TRUE(waitReady());
  touchDown(bagFront());
  const unsigned down = director()->getTotalFrames();
  step(framesIn(0.1) - 2);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(bag()->isVisible());
  step(framesIn(0.1) + 1 - int(director()->getTotalFrames() - down));
  ASSERT_NE(level()->getDropIcon(), nullptr);
  EXPECT_FALSE(bag()->isVisible());
  // Carried is carried, however it was lifted: the display reads zeros.
  EXPECT_TRUE(displayReadsZeros());
  touchUp(bagFront());
}

TEST_F(DaMaDrag, ATapDoesNotLiftTheBagOnceTheFingerIsGone) {
  open();
  ASSERT_TRUE(waitReady());
  tap(bagFront());
  step(framesIn(0.3));
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_TRUE(bag()->isVisible());
  EXPECT_EQ(shownPrice(), priceReading(firstPrice()));
}

TEST_F(DaMaDrag, ABagLetGoOutsideTheCartGoesBackAndItsPriceShowsAgainAtOnce) {
  open();
  ASSERT_TRUE(waitReady());
  const eng::Vec2 down = bagFront();
  touchDown(down);
  touchMove(down + eng::Vec2(0, 30));
  touchMove(eng::Vec2(700, 950));
  EXPECT_TRUE(displayReadsZeros());
  const int totalBefore = GameData::getInstance()->_runningTotal;
  touchUp(eng::Vec2(700, 950));
  step();
  EXPECT_EQ(shownPrice(), priceReading(firstPrice()));
  // Showing it again counts it again: the total is only the display's, reset at the level's end.
  EXPECT_EQ(GameData::getInstance()->_runningTotal, totalBefore + firstPrice());
  EXPECT_NE(level()->getDropIcon(), nullptr);  // on its way home
  step(framesIn(0.3));
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_EQ(dropIcons(), 0);
  EXPECT_TRUE(bag()->isVisible());
  EXPECT_TRUE(GameData::getInstance()->_labelledGoods.empty());
  EXPECT_EQ(cartBags()->getChildrenCount(), 0u);
  // The same bag can be taken again and put in the cart.
  carryBag(cartCentre());
  EXPECT_EQ(labelledIds(), (std::vector<int>{queueAfterShopping()[0].goods[0]}));
}

TEST_F(DaMaDrag, ABagInTheCartStandsOnItsFloorLeftOfTheFingerAndTheDisplayReadsZeros) {
  open();
  ASSERT_TRUE(waitReady());
  const eng::Vec2 release = cartCentre();
  carryBag(release);
  ASSERT_EQ(cartBags()->getChildrenCount(), 1u);
  eng::Node* copy = cartBags()->getChildren().front();
  const eng::Vec2 expected = level()->getCartLayout()->convertToNodeSpace(release + eng::Vec2(-90, 0));
  EXPECT_NEAR(copy->getPositionX(), expected.x, 0.01);
  EXPECT_NEAR(copy->getPositionY(), 210.45, 0.01);
  EXPECT_EQ(countAudio("effect", "play tiedongxi.mp3"), 1);
  EXPECT_EQ(level()->getDropIcon(), nullptr);
  EXPECT_FALSE(bag()->isVisible() && bag()->getPositionX() != 1000);
  EXPECT_TRUE(displayReadsZeros());
  // The copy carries the printed label with the price on it.
  eng::Node* label = find(copy, "biaoqiandonghua")->getChildByName("biaoqian3_damaji");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible());
  EXPECT_NE(label->getChildByName("shuzi_gewei"), nullptr);
}

struct MarginCase {
  const char* what;
  // Where the finger lets go, relative to the drop area's left or right edge, in area points.
  bool fromRight;
  float beyondEdge;
  bool inCart;
};
void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.what; }

class DaMaMargin : public DaMaDrag, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(DaMaMargin, TheCartTakesABagLetGoWithinTheBagsWidthAndAQuarterOfTheCart) {
  const MarginCase& c = GetParam();
  open();
  ASSERT_TRUE(waitReady());
  eng::Node* area = cartArea();
  const eng::Size size = area->getContentSize();
  // The square around the finger: the bag's width plus a quarter of the area, half each side;
  // the area itself leaves out its rightmost 50 points.
  const float half = float(int(bag()->getContentSize().width + 0.25f * size.width) / 2);
  const float x = c.fromRight ? size.width - 50 + half + c.beyondEdge : -half - c.beyondEdge;
  const eng::Vec2 release = area->convertToWorldSpace(eng::Vec2(x, size.height / 2));
  carryBag(release);
  EXPECT_EQ(labelledIds().size(), c.inCart ? 1u : 0u) << c.what;
  EXPECT_EQ(cartBags()->getChildrenCount(), c.inCart ? 1u : 0u) << c.what;
  step(framesIn(0.4));
  EXPECT_EQ(dropIcons(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Edges, DaMaMargin,
                         ::testing::Values(MarginCase{"left, inside the margin", false, -5, true},
                                           MarginCase{"left, past the margin", false, 5, false},
                                           MarginCase{"right, inside the margin", true, -5, true},
                                           MarginCase{"right, past the margin", true, 5, false}));

TEST_F(DaMaDrag, ACancelledTouchSendsTheBagBackEvenOverTheCart) {
  open();
  ASSERT_TRUE(waitReady());
  const eng::Vec2 down = bagFront();
  touchDown(down);
  touchMove(down + eng::Vec2(0, -20));
  touchMove(cartCentre());
  touchCancel(cartCentre());
  step(framesIn(0.35));
  EXPECT_EQ(dropIcons(), 0);
  EXPECT_TRUE(bag()->isVisible());
  EXPECT_TRUE(labelledIds().empty());
  EXPECT_EQ(shownPrice(), priceReading(firstPrice()));
  // And the level still answers the next finger.
  carryBag(cartCentre());
  EXPECT_EQ(labelledIds().size(), 1u);
}

TEST_F(DaMaDrag, ASecondFingerCannotTakeTheBagWhileTheFirstCarriesIt) {
  open();
  ASSERT_TRUE(waitReady());
  const eng::Vec2 down = bagFront();
  touchDown(down, 0);
  touchMove(down + eng::Vec2(0, -20), 0);
  touchDown(down, 1);
  touchMove(cartCentre(), 1);
  touchUp(cartCentre(), 1);
  EXPECT_TRUE(labelledIds().empty());
  EXPECT_EQ(dropIcons(), 1);
  touchMove(cartCentre(), 0);
  touchUp(cartCentre(), 0);
  EXPECT_EQ(labelledIds().size(), 1u);
  EXPECT_EQ(dropIcons(), 0);
}

// Fingers everywhere at every moment: while shoppers walk in, while labels print, while carts
// roll and during the last wait. Nothing is labelled twice, no icon is left behind.
TEST_F(DaMaDrag, RandomTouchesAtAnyMomentNeverCountABagTwiceNorLeaveAnIcon) {
  const std::vector<Shopper> shoppers = queueAfterShopping();
  const std::vector<int> expected = idsInQueueOrder(shoppers);
  open(shoppers);
  const eng::Vec2 onBag = bagFront();
  const eng::Vec2 onCart = cartCentre();
  std::mt19937 fingers(12345);
  auto anywhere = [&] {
    return eng::Vec2(float(std::uniform_int_distribution<int>(0, 767)(fingers)),
                     float(std::uniform_int_distribution<int>(0, 1023)(fingers)));
  };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(fingers); };
  auto prefixHolds = [&] {
    const std::vector<int> ids = labelledIds();
    return ids.size() <= expected.size() && std::equal(ids.begin(), ids.end(), expected.begin());
  };

  eng::Scene* labelling = scene();
  for (int round = 0; round < 400 && scene() == labelling && level(); ++round) {
    const eng::Vec2 from = pick(2) ? onBag : anywhere();
    switch (pick(5)) {
      case 0: tap(anywhere()); break;
      case 1: carryBag(from, anywhere()); break;
      case 2: carryBag(from, onCart); break;
      case 3:
        touchDown(from);
        touchMove(from + eng::Vec2(float(pick(120)) - 60, float(pick(120)) - 60));
        step(pick(12));
        touchCancel(anywhere());
        break;
      default:
        touchDown(from);
        step(pick(10));
        touchUp(anywhere());
        break;
    }
    step(pick(20));
    if (!level()) break;
    ASSERT_TRUE(prefixHolds()) << "round " << round;
    ASSERT_LE(dropIcons(), 1) << "round " << round;
    if (round % 25 == 0) {
      step(framesIn(0.35));
      if (!level()) break;
      ASSERT_EQ(dropIcons(), 0) << "round " << round;
    }
  }
  EXPECT_LT(labelledIds().size(), expected.size()) << "the random fingers played the level to its end";
  while (level() && scene() == labelling && labelledIds().size() < expected.size()) labelOne();
  EXPECT_EQ(labelledIds(), expected);
  // The closing wait and the fade take touches too.
  for (int i = 0; i < 6; ++i) carryBag(onBag, i % 2 ? onCart : anywhere());
  stepSeconds(1.2);
  EXPECT_EQ(labelledIds(), expected);
  EXPECT_EQ(_housesBuilt.back(), 3);
}

TEST_F(DaMaDrag, TheBackKeyWhileCarryingReturnsToTheMapWithoutACrash) {
  open();
  ASSERT_TRUE(waitReady());
  const eng::Vec2 down = bagFront();
  touchDown(down);
  touchMove(down + eng::Vec2(0, -20));
  const eng::Vec2 onCart = cartCentre();
  pressKey(eng::KeyCode::Back);
  touchMove(onCart);
  stepSeconds(1.1);
  EXPECT_EQ(_housesBuilt.back(), 0);
  EXPECT_EQ(level(), nullptr);
  touchUp(onCart);
  step(framesIn(0.5));
}

}  // namespace
}  // namespace damatest
