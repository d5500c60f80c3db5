// A whole visit to the till: four shoppers with four bags each, the running total, the bill on
// the display and the paying level that follows.
#include <vector>

#include "engine/scene/Sprite.h"
#include "tests/game/SaoMa_fixture.h"

namespace {

using saomatest::SaoMaFixture;

class SaoMaVisitTest : public SaoMaFixture {};

TEST_F(SaoMaVisitTest, TheFirstShopperWalksInAfterOneSecondToTheirPlaceAtTheTill) {
  prepareChain(saomatest::Bill98);
  ASSERT_NE(openCheckout(), nullptr);
  eng::Node* boy = role(0);
  eng::Node* placeholder = layoutNode("renwuweizhi")->getChildByName("boy_renwu");
  ASSERT_EQ(boy->getParent(), placeholder);
  EXPECT_EQ(level()->getCurrentRole(), boy);
  EXPECT_FLOAT_EQ(boy->getScale(), 0.7f);
  EXPECT_FLOAT_EQ(placeholder->getPositionX(), -1000.0f);
  stepSeconds(1.0 + 0.5 + Frame);
  EXPECT_FLOAT_EQ(placeholder->getPositionX(), 178.0f);
  EXPECT_FLOAT_EQ(placeholder->getPositionY(), 607.5f);
}

TEST_F(SaoMaVisitTest, EveryFourthScanSendsTheShopperAwayAndBringsTheNext) {
  prepareChain(saomatest::Bill98);
  ASSERT_NE(openCheckout(), nullptr);
  struct Place {
    const char* placeholder;
    float scale;
  };
  // The queue's order: boy, teacher, second girl, first girl.
  const Place places[] = {{"boy_renwu", 0.7f}, {"teacher_renwu", 0.8f}, {"girl2_renwu", 0.7f},
                          {"girl1_renwu", 0.7f}};
  for (int scanned = 0; scanned < SaoMa::WuPinCount; ++scanned) {
    SCOPED_TRACE(scanned);
    const int shopper = scanned / SaoMa::WuPinPerRole;
    EXPECT_EQ(level()->getRoleIndex(), shopper);
    EXPECT_EQ(level()->getCurrentRole(), role(shopper));
    EXPECT_EQ(role(shopper)->getParent()->getName(), places[shopper].placeholder);
    EXPECT_FLOAT_EQ(role(shopper)->getScale(), places[shopper].scale);
    const eng::Vec2 before = role(shopper)->getPosition();
    ASSERT_GE(waitReady(), 0);
    scanBag();
    if ((scanned + 1) % SaoMa::WuPinPerRole == 0) {
      stepSeconds(0.5 + Frame);
      EXPECT_NEAR(role(shopper)->getPositionX(), before.x + 1100.0f, 0.01f);
    }
  }
  // The fourth shopper leaves with the last bag and nobody comes after.
  EXPECT_EQ(level()->getRoleIndex(), SaoMa::RoleCount);
  EXPECT_EQ(level()->getCurrentRole(), role(3));
}

TEST_F(SaoMaVisitTest, SixteenScansAddUpEveryPriceAndCountEveryBagOnce) {
  prepareChain(saomatest::Bill124);
  ASSERT_NE(openCheckout(), nullptr);
  GameData* data = GameData::getInstance();
  int expected = 0;
  for (int i = 0; i < SaoMa::WuPinCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(waitReady(), 0);
    EXPECT_EQ(level()->getGoodsId(), saomatest::Bill124[i]);
    scanBag();
    expected += goodsPrice(saomatest::Bill124[i]);
    EXPECT_EQ(data->_runningTotal, expected);
    EXPECT_EQ(data->_scannedCount, i + 1);
  }
  EXPECT_EQ(expected, saomatest::billTotal(saomatest::Bill124));
  EXPECT_EQ(countAudio("effect", "play saoma.mp3"), SaoMa::WuPinCount);
}

TEST_F(SaoMaVisitTest, TheBillShowsOnTheDisplayWithTheHundredsPlaceOnlyWhenNeeded) {
  struct Case {
    const saomatest::Bill* bill;
    int total;
    const char* hundreds;  // what the hundreds place shows
    const char* tens;
    const char* units;
  };
  const Case cases[] = {
      {&saomatest::Bill98, 98, "touming.png", "9_xianshiqi_damaji.png", "8_xianshiqi_damaji.png"},
      {&saomatest::Bill124, 124, "1_xianshiqi_damaji.png", "2_xianshiqi_damaji.png",
       "4_xianshiqi_damaji.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    GameData::getInstance()->reset();
    prepareChain(*c.bill);
    ASSERT_EQ(saomatest::billTotal(*c.bill), c.total);
    ASSERT_NE(openCheckout(), nullptr);
    scanAll();
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->_runningTotal, c.total);
    EXPECT_EQ(data->_totalHundreds, c.total / 100);
    EXPECT_EQ(data->_totalTens, c.total / 10 % 10);
    EXPECT_EQ(data->_totalUnits, c.total % 10);
    EXPECT_EQ(shown("xianshiqishuz_bai"), c.hundreds);
    EXPECT_EQ(shown("xianshiqishuz_shi"), c.tens);
    EXPECT_EQ(shown("xianshiqishuz_ge"), c.units);
    EXPECT_EQ(shown("xianshiqishuz_dian"), "dian_xianshiqi_damaji.png");
    EXPECT_EQ(shown("xianshiqishuz_00"), "10_xianshiqi_damaji.png");
    EXPECT_EQ(shown("xianshiqishuz_01"), "10_xianshiqi_damaji.png");
    // The display was cleared first: each place holds one digit, not the last price as well.
    EXPECT_EQ(layoutNode("xianshiqishuz_ge")->getChildrenCount(), 1u);
    EXPECT_EQ(layoutNode("xianshiqishuz_shi")->getChildrenCount(), 0u);
  }
}

TEST_F(SaoMaVisitTest, OneSecondAfterTheBillThePayingLevelLoadsAndTheVisitIsCounted) {
  prepareChain(saomatest::Bill98);
  ASSERT_NE(openCheckout(), nullptr);
  GameData* data = GameData::getInstance();
  const int visits = data->_checkoutVisits;
  scanAll();
  // The last slide has just ended: the bill shows, the wait for paying starts.
  EXPECT_EQ(data->_scannedCount, SaoMa::WuPinCount);
  stepSeconds(1.0 - 2 * Frame);
  EXPECT_EQ(data->_checkoutVisits, visits);
  EXPECT_EQ(GameScene::_houseIndex, SaoMa::HouseIndex);
  stepSeconds(3 * Frame);
  EXPECT_EQ(data->_checkoutVisits, visits + 1);
  EXPECT_EQ(data->_scannedCount, 0);
  EXPECT_EQ(level()->getWuPinIndex(), 0);
  EXPECT_EQ(GameScene::_houseIndex, SaoMa::PayingHouse);
  // The loading picture shows at once and the host rebuilds for paying one second later.
  EXPECT_TRUE(_housesBuilt.empty() || _housesBuilt.back() == SaoMa::HouseIndex);
  stepSeconds(1.0 + Frame);
  ASSERT_FALSE(_housesBuilt.empty());
  EXPECT_EQ(_housesBuilt.back(), SaoMa::PayingHouse);
  EXPECT_EQ(level(), nullptr);
  // The bill is what the paying level reads.
  EXPECT_EQ(data->_runningTotal, 98);
  EXPECT_EQ(data->_totalTens, 9);
  EXPECT_EQ(data->_totalUnits, 8);
}

TEST_F(SaoMaVisitTest, FewerLabelledBagsStillEndTheVisitAfterTheLastOne) {
  prepareChain(saomatest::Bill98, "biaoqian3_damaji.png", 6);
  ASSERT_NE(openCheckout(), nullptr);
  scanAll(6);
  stepSeconds(1.0 + 1.0 + 2 * Frame);
  EXPECT_EQ(_housesBuilt.back(), SaoMa::PayingHouse);
  int total = 0;
  for (int i = 0; i < 6; ++i) total += goodsPrice(saomatest::Bill98[i]);
  EXPECT_EQ(GameData::getInstance()->_runningTotal, total);
}

TEST_F(SaoMaVisitTest, AVisitLeftHalfWayDoesNotShortenTheNextOne) {
  prepareChain(saomatest::Bill98);
  ASSERT_NE(openCheckout(), nullptr);
  scanAll(5);
  ASSERT_EQ(GameData::getInstance()->_scannedCount, 5);
  GameData::getInstance()->_runningTotal = 0;
  ASSERT_NE(openCheckout(), nullptr);
  EXPECT_EQ(GameData::getInstance()->_scannedCount, 0);
  scanAll(SaoMa::WuPinCount - 1);
  EXPECT_EQ(GameData::getInstance()->_scannedCount, SaoMa::WuPinCount - 1);
  EXPECT_EQ(shown("xianshiqishuz_bai"), "touming.png");
  scanAll(1);
  EXPECT_EQ(GameData::getInstance()->_runningTotal, 98);
}

// Every digit on the till stands on one line, the tens (the place's own picture) as level as
// the digits added to their places, on "00.00" and on the bill alike.
TEST_F(SaoMaVisitTest, TheTillsDigitsStandOnOneLineOnZeroAndOnTheBill) {
  auto centreOfDigit = [this](const char* place) {
    eng::Node* node = layoutNode(place);
    eng::Node* digit = node->getChildren().empty() ? node : node->getChildren().front();
    return digit->convertToWorldSpace(
        eng::Vec2(digit->getContentSize().width / 2, digit->getContentSize().height / 2));
  };
  prepareChain(saomatest::Bill124);
  ASSERT_NE(openCheckout(), nullptr);
  for (bool bill : {false, true}) {
    SCOPED_TRACE(bill ? "bill" : "00.00");
    if (bill) scanAll();
    const eng::Vec2 tens = centreOfDigit("xianshiqishuz_shi");
    std::vector<const char*> places = {"xianshiqishuz_ge", "xianshiqishuz_dian", "xianshiqishuz_00",
                                       "xianshiqishuz_01"};
    if (bill) places.push_back("xianshiqishuz_bai");
    for (const char* place : places) {
      SCOPED_TRACE(place);
      EXPECT_FLOAT_EQ(centreOfDigit(place).y, tens.y);
      // Each digit stands on its own place's centre, as the tens does.
      eng::Node* node = layoutNode(place);
      EXPECT_FLOAT_EQ(centreOfDigit(place).x, node->convertToWorldSpace(eng::Vec2(
                                                 node->getContentSize().width / 2, 0)).x);
    }
  }
}

}  // namespace
