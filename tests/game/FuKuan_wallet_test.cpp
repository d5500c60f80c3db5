// The till as it opens: the wallet filled from the bill digit by digit, the slots it needs, and
// the drawer sliding in.
#include <algorithm>
#include <map>

#include "tests/game/FuKuan_fixture.h"

namespace {

using fukuantest::FuKuanFixture;

class FuKuanWalletTest : public FuKuanFixture {};

std::vector<int> sorted(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  return values;
}

TEST_F(FuKuanWalletTest, TheWalletHoldsThePiecesOfTheBillInTheirNamedPlaces) {
  struct Case {
    int bill;
    std::vector<std::string> places;
  };
  const Case cases[] = {
      // 9 tens: 50, 20, 20; 8 units: 1, 2, 5.
      {98, {"50_zhibi_zhaoqian", "20_zhibi_zhaoqian", "20_zhibi_zhaoqian1", "1_yingbi_zhaoqian",
            "2_yingbi_zhaoqian", "5_yingbi_zhaoqian"}},
      // One hundred in two 50s that leave the plain 50 place free; 2 tens; 4 units in two 2s.
      {124, {"50_zhibi_zhaoqian1", "50_zhibi_zhaoqian2", "20_zhibi_zhaoqian", "2_yingbi_zhaoqian",
             "2_yingbi_zhaoqian1"}},
      {116, {"50_zhibi_zhaoqian1", "50_zhibi_zhaoqian2", "10_zhibi_zhaoqian", "1_yingbi_zhaoqian",
             "5_yingbi_zhaoqian"}},
      {224, {"50_zhibi_zhaoqian", "50_zhibi_zhaoqian1", "50_zhibi_zhaoqian2", "50_zhibi_zhaoqian3",
             "20_zhibi_zhaoqian", "2_yingbi_zhaoqian", "2_yingbi_zhaoqian1"}},
      {64, {"50_zhibi_zhaoqian", "10_zhibi_zhaoqian", "2_yingbi_zhaoqian", "2_yingbi_zhaoqian1"}},
      {170, {"50_zhibi_zhaoqian", "50_zhibi_zhaoqian1", "50_zhibi_zhaoqian2", "20_zhibi_zhaoqian"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bill);
    ASSERT_NE(openTill(c.bill), nullptr);
    std::vector<std::string> shown;
    for (eng::Node* p : filledPlaces()) shown.push_back(p->getName());
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected = c.places;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    // Every piece carries its value, and the pictures say which note or coin it is.
    for (eng::Node* p : filledPlaces()) {
      EXPECT_EQ(piece(p)->getTag(), p->getTag()) << p->getName();
      auto* sprite = dynamic_cast<eng::Sprite*>(piece(p));
      ASSERT_NE(sprite, nullptr);
      const std::string kind = isCoin(p->getName()) ? "_yingbi.png" : "_zhibi.png";
      EXPECT_EQ(picture(sprite), std::to_string(p->getTag()) + kind);
    }
    EXPECT_EQ(level()->getWalletTotal(), c.bill);
  }
}

TEST_F(FuKuanWalletTest, EveryBillOfTheChainFillsTheWalletWithExactlyItsValue) {
  // The cheapest and dearest bills sixteen goods can make, and every one in between.
  for (int bill = 64; bill <= 224; ++bill) {
    SCOPED_TRACE(bill);
    ASSERT_NE(openTill(bill), nullptr);
    const std::vector<int> values = walletValues();
    int sum = 0;
    std::map<int, int> counts;
    for (int v : values) {
      sum += v;
      ++counts[v];
    }
    EXPECT_EQ(sum, bill);
    for (int value : FuKuan::Values) {
      EXPECT_EQ(level()->getStillToGive(value), counts[value]) << value;
      // A slot shows exactly when money of its value is to be given.
      EXPECT_EQ(slot(value)->isVisible(), counts[value] > 0) << value;
    }
    // No place was asked for twice: every piece sits alone in its place.
    for (eng::Node* p : filledPlaces()) EXPECT_EQ(p->getChildren().size(), 1u) << p->getName();
  }
}

TEST_F(FuKuanWalletTest, ThePlacesOfTheLayoutCarryTheirValuesAndStartHidden) {
  ASSERT_NE(openTill(98), nullptr);
  EXPECT_EQ(sorted(walletValues()), (std::vector<int>{1, 2, 5, 20, 20, 50}));
  // Places the bill does not use stay hidden and empty.
  for (const char* name : {"50_zhibi_zhaoqian1", "50_zhibi_zhaoqian2", "50_zhibi_zhaoqian3",
                           "10_zhibi_zhaoqian", "2_yingbi_zhaoqian1"}) {
    ASSERT_NE(place(name), nullptr) << name;
    EXPECT_FALSE(place(name)->isVisible()) << name;
    EXPECT_EQ(piece(place(name)), nullptr) << name;
  }
  EXPECT_FALSE(slot(10)->isVisible());
  EXPECT_EQ(slot(50)->getName(), "_50_zhibi_zhaoqian");
  EXPECT_EQ(slot(5)->getName(), "_5_yingbi_zhaoqian");
}

TEST_F(FuKuanWalletTest, TheDrawerOpensHalfASecondInAndTakesHalfASecond) {
  ASSERT_NE(openTill(98), nullptr);
  eng::Node* drawer = layoutNode("chouti_bg_zhaoqian");
  eng::Node* slots = layoutNode("qianbiweizhi");
  const float x = drawer->getPositionX();
  EXPECT_FLOAT_EQ(drawer->getPositionY(), FuKuan::DrawerClosedY);
  EXPECT_FLOAT_EQ(slots->getPositionY(), FuKuan::DrawerClosedY);
  stepSeconds(FuKuan::OpenDelaySeconds - Frame);
  EXPECT_FLOAT_EQ(drawer->getPositionY(), FuKuan::DrawerClosedY);
  stepSeconds(FuKuan::SlideSeconds / 2 + Frame);
  EXPECT_LT(drawer->getPositionY(), FuKuan::DrawerClosedY);
  EXPECT_GT(drawer->getPositionY(), FuKuan::DrawerOpenY);
  stepSeconds(FuKuan::SlideSeconds / 2);
  EXPECT_FLOAT_EQ(drawer->getPositionY(), FuKuan::DrawerOpenY);
  EXPECT_FLOAT_EQ(slots->getPositionY(), FuKuan::SlotsOpenY);
  EXPECT_FLOAT_EQ(drawer->getPositionX(), x);
}

TEST_F(FuKuanWalletTest, ABillWhoseDigitsAreBrokenIsLoggedAndTheRestStillPaid) {
  GameData* data = GameData::getInstance();
  data->_runningTotal = 15;
  data->_totalUnits = 5;
  data->_totalTens = 11;
  data->_totalHundreds = 0;
  openHost(FuKuan::HouseIndex);
  ASSERT_NE(level(), nullptr);
  EXPECT_EQ(countLogs("FuKuan: the bill's tens digit 11 is not a digit"), 1);
  EXPECT_EQ(walletValues(), std::vector<int>{5});
  EXPECT_EQ(countLogs("FuKuan: the wallet holds 5 for a bill of 15"), 1);
  // The wallet is what the child can pay: giving it finishes the level.
  waitOpen();
  giveAll();
  EXPECT_TRUE(level()->isClosing());
}

}  // namespace
