// Orders and customers: what an order holds and shows, the serving verdict, the cloud, the hint
// hand and the end of the level.
#include <algorithm>

#include "engine/input/KeyCode.h"
#include "game/app/GameScene.h"
#include "tests/game/picnic/picnic_fixture.h"

namespace picnictest {
namespace {

using namespace picnic;

class PicnicOrderTest : public PicnicFixture {};

TEST_F(PicnicOrderTest, OrderTableHoldsWhatItSays) {
  for (int b = 0; b < 4; ++b) {
    // With c = 4 every order holds all four parts, whatever b is.
    const OrderCase& all = OrderTable[3][b];
    ASSERT_EQ(all.count, 4);
    bool seen[PartCount] = {};
    for (Part p : all.parts) seen[p] = true;
    EXPECT_TRUE(seen[Fruit] && seen[Dessert] && seen[Juice] && seen[Sauce]);
  }
  // The sauce spot shows only in the starred cells, although other cells hold a sauce.
  int spots = 0, saucesWithoutSpot = 0;
  for (const auto& row : OrderTable) {
    for (const OrderCase& cell : row) {
      bool sauce = false;
      for (int i = 0; i < cell.count; ++i) sauce |= cell.parts[i] == Sauce;
      spots += cell.sauceSpot;
      saucesWithoutSpot += sauce && !cell.sauceSpot;
      EXPECT_TRUE(!cell.sauceSpot || sauce);
    }
  }
  EXPECT_EQ(spots, 6);
  EXPECT_EQ(saucesWithoutSpot, 3);
}

// Order after order, the bubble shows the parts asked for and nothing from an earlier tray, and
// the draws stay in their ranges (a platter is never arrangement 1).
TEST_F(PicnicOrderTest, EveryNewOrderStartsFromAnEmptyTrayAndShowsOnlyItsParts) {
  LevelFive* l = start();
  constexpr const char* Slots[PartCount] = {"shuiguo_zhizuo", "tianpinshiwu_zhizuo", "beizi", "jiangliao"};
  for (int round = 0; round < 60; ++round) {
    LevelFiveProbe(l).right(Fruit, true);
    l->RandFood();
    // Nothing blinks before the new order has grown in its bubble.
    for (const char* highlight : {"shuiguopanzi/shuiguopanzi3", "tianpinpanzi/tianpinpanzi2",
                                  "guozhiji/guozhiji3/shangceng1_2", "jiangliaopanzi/jiangliao1_guanka5"}) {
      EXPECT_EQ(table(highlight)->getNumberOfRunningActions(), 0u) << highlight;
    }
    stepSeconds(1.6);
    eng::Node* copy = l->getOrderCopy();
    ASSERT_NE(copy, nullptr);
    int parts = 0;
    for (int p = 0; p < PartCount; ++p) {
      const bool ordered = l->isOrdered(Part(p));
      parts += ordered;
      EXPECT_FALSE(l->isRight(Part(p)));
      EXPECT_EQ(copy->getChildByName(Slots[p])->isVisible(), ordered) << Slots[p];
      eng::Node* real = table(std::string("tuopan_panneiwupin/") + Slots[p]);
      // Pieces sit only in the slots of this order (the cup and the jar are the slot itself).
      if (!ordered) {
        EXPECT_TRUE(real->getChildren().empty()) << Slots[p];
      }
      EXPECT_FALSE(real->isVisible());
    }
    EXPECT_EQ(l->getOrderCount(), parts);
    EXPECT_EQ(l->getRightCount(), 0);
    if (copy->getChildByName("_jiangliao_tuopan")->isVisible()) {
      EXPECT_TRUE(l->isOrdered(Sauce));
    }
    const LevelFive::Order o = l->getOrder();
    EXPECT_GE(o.platter, l->isOrdered(Fruit) ? 2 : 0);
    EXPECT_LE(o.platter, 12);
    EXPECT_LE(o.plate, 6);
    EXPECT_LE(o.cream, 12);
    EXPECT_LE(o.topping, 6);
    EXPECT_LE(o.juice, 3);
    EXPECT_LE(o.sauce, 3);
  }
}

struct VerdictCase {
  const char* name;
  std::vector<std::pair<Part, bool>> parts;  // ordered parts and whether each was made right
  bool servedWell;
};
const VerdictCase Verdicts[] = {
    {"a wrong juice and a right fruit platter", {{Juice, false}, {Fruit, true}}, true},
    {"only a wrong juice", {{Juice, false}}, false},
    {"only a right juice", {{Juice, true}}, true},
    {"a right fruit platter, a wrong dessert", {{Fruit, true}, {Dessert, false}}, false},
    // The last part in the order juice, fruit, sauce, dessert decides.
    {"a wrong sauce, a right dessert", {{Sauce, false}, {Dessert, true}}, true},
    {"all four right", {{Fruit, true}, {Dessert, true}, {Juice, true}, {Sauce, true}}, true},
    {"an empty tray for a sauce", {{Sauce, false}}, false},
};

TEST_F(PicnicOrderTest, VerdictIsThatOfTheLastJudgedPart) {
  for (const VerdictCase& c : Verdicts) {
    SCOPED_TRACE(c.name);
    GameData::getInstance()->reset();
    LevelFive* l = start();
    LevelFiveProbe probe(l);
    for (int p = 0; p < PartCount; ++p) probe.order(Part(p), false);
    for (auto [part, right] : c.parts) {
      probe.order(part, true);
      probe.right(part, right);
    }
    eng::Node* customer = l->getCurrentRole();
    ASSERT_NE(customer, nullptr);
    const int servedBefore = l->getFilledCustomerSlots();
    serve();
    EXPECT_EQ(l->isServedWell(), c.servedWell);
    // The tray went into the customer's hands; nothing is left under the finger.
    EXPECT_EQ(customer->getChildByName("tuopanweizhi")->getChildrenCount(), 1u);
    EXPECT_EQ(dropIcons(), 0);
    EXPECT_EQ(table("wuyun_guanka5")->isVisible(), !c.servedWell);
    EXPECT_EQ(l->getFilledCustomerSlots(), servedBefore - (c.servedWell ? 0 : 1));
    stepSeconds(0.8);
    EXPECT_FALSE(table("wuyun_guanka5")->isVisible());
    EXPECT_EQ(table("wuyun_guanka5")->getPosition(), eng::Vec2(187.5f, 973));
    // The next customer comes with a new order.
    stepSeconds(1.6);
    EXPECT_NE(l->getCurrentRole(), customer);
    openHost(0);
    step(2);
  }
}

// A later customer is never served well by an earlier customer's right parts.
TEST_F(PicnicOrderTest, EarlierRightPartsDoNotServeTheNextCustomer) {
  LevelFive* l = start();
  makeOrderRight();
  for (int p = 0; p < PartCount; ++p) {
    if (l->isOrdered(Part(p))) {
      EXPECT_TRUE(l->isRight(Part(p))) << p;
    }
  }
  serveAndNext();
  // The first customer's slot stays filled; the second one's fills on arrival.
  ASSERT_EQ(l->getFilledCustomerSlots(), 2);
  // An empty tray to the second customer.
  serve();
  EXPECT_FALSE(l->isServedWell());
  EXPECT_EQ(l->getFilledCustomerSlots(), 1);
}

TEST_F(PicnicOrderTest, HintHandShowsOnlyForACompleteRightTray) {
  LevelFive* l = start();
  eng::Node* hand = table("TotuopanHand");
  LevelFiveProbe probe(l);
  for (int p = 0; p < PartCount; ++p) probe.order(Part(p), false);
  probe.order(Juice, true);
  probe.order(Sauce, true);
  probe.setOrder(0, 0, 0, 0, 2, 3);
  stepSeconds(2);
  EXPECT_FALSE(hand->isVisible()) << "nothing right yet";
  sauce(3);
  stepSeconds(2);
  EXPECT_FALSE(hand->isVisible()) << "the juice is still missing";
  juice(1);  // the wrong flavour
  stepSeconds(2.5);
  EXPECT_FALSE(hand->isVisible());
  juice(2);
  stepSeconds(1.7);
  bool shown = false;
  for (int i = 0; i < 90 && !shown; ++i) {
    step();
    shown = hand->isVisible();
  }
  EXPECT_TRUE(shown);
  // Picking up the tray puts the hand away.
  touchDown(at(table("tuopan_panneiwupin/tuopan_guanka5")));
  EXPECT_FALSE(hand->isVisible());
  touchUp(at(table("tuopan_panneiwupin/tuopan_guanka5")));
}

TEST_F(PicnicOrderTest, FourServedCustomersEndTheLevelWithAStarBurstAndTheMap) {
  LevelFive* l = start();
  for (int customer = 0; customer < CustomerCount; ++customer) {
    SCOPED_TRACE(customer);
    makeOrderRight();
    serve();
    ASSERT_TRUE(l->isServedWell());
    stepSeconds(0.8 + 1.6);
  }
  EXPECT_EQ(l->getFilledCustomerSlots(), 4);
  // One burst, then the map once, even with a back key during the wait.
  pressKey(eng::KeyCode::Back);
  stepSeconds(6);
  EXPECT_EQ(std::count(_housesBuilt.begin(), _housesBuilt.end(), 0), 1);
  EXPECT_EQ(GameScene::_houseIndex, 0);
  EXPECT_EQ(GameData::getInstance()->_teacher.get(), nullptr);
}

}  // namespace
}  // namespace picnictest
