// The money counter on a till display and a price label, timed in game frames; and the game
// data a new run starts with.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "tests/engine/EngineFixture.h"

namespace {

// Drives the money counter of the shared game data against a small hand-built till and reads the
// result back as picture names. A request either waits 2.5 s and fills both the display and the
// price label, or fills the display alone on the next frame; the running total grows at the moment
// the price shows. The later tests check the state after a reset and which members keep their
// nodes alive. The places are listed as tens, units, point and two decimals, and the checks rely
// on that order.
constexpr const char* DisplayPlaces[] = {"xianshiqishuz_shi", "xianshiqishuz_ge",
                                         "xianshiqishuz_dian", "xianshiqishuz_00",
                                         "xianshiqishuz_01"};
// Same order as the display places, so one helper can read both rows.
constexpr const char* LabelPlaces[] = {"shuzi_shiwei", "shuzi_gewei", "shuzi_dian", "shuzi_00",
                                       "shuzi_01"};

// Game data is a singleton, so it is reset before and after each test; otherwise a total or a
// queued node would leak into the next one.
class MoneyTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    data()->reset();
    // A machine layout as the till level loads it: the display places nested one level down,
    // the label three levels down.
    _display = add(eng::Node::create());
    eng::Node* screen = add(eng::Node::create(), _display);
    for (const char* name : DisplayPlaces) place(screen, name, "blank_start.png");
    eng::Node* bag = add(eng::Node::create(), _display);
    bag->setName("daizhuangwupin");
    eng::Node* printing = add(eng::Node::create(), bag);
    printing->setName("biaoqiandonghua");
    eng::Node* label = add(eng::Node::create(), printing);
    label->setName("biaoqian3_damaji");
    for (const char* name : LabelPlaces) place(label, name, "label_start.png");
  }
  void TearDown() override {
    data()->reset();
    EngineFixture::TearDown();
  }
  static GameData* data() { return GameData::getInstance(); }
  // Every place starts at x 100, which lets a test see when a place has been shifted.
  void place(eng::Node* parent, const char* name, const char* picture) {
    eng::Sprite* sprite = add(eng::Sprite::create(picture), parent);
    sprite->setName(name);
    sprite->setPosition(100, 0);
  }
  eng::Sprite* find(const char* name) const { return find(_display, name); }
  // Searches depth first and stops at the first node with the name; if that node is not a sprite
  // the result is null and the search goes no deeper.
  static eng::Sprite* find(eng::Node* root, const char* name) {
    for (eng::Node* child : root->getChildren()) {
      if (child->getName() == name) return dynamic_cast<eng::Sprite*>(child);
      if (eng::Sprite* found = find(child, name)) return found;
    }
    return nullptr;
  }
  // Gives a readable marker for a missing sprite or texture, so a wrong name shows up as a failed
  // comparison instead of a crash.
  static std::string picture(eng::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "<none>";
  }
  // The five display places, as "tens units point d0 d1".
  std::string display() const { return pictures(DisplayPlaces); }
  std::string label() const { return pictures(LabelPlaces); }
  // Takes the array by reference with its size, so a list that does not have five places will not
  // compile.
  std::string pictures(const char* const (&names)[5]) const {
    std::string out;
    for (const char* name : names) out += (out.empty() ? "" : " ") + picture(find(name));
    return out;
  }
  eng::Node* _display = nullptr;
};

// Goods are numbered from 1, hence the shift by one into the table. Numbers outside 1 to 24 cost
// 0.
TEST_F(MoneyTest, PricesMatchTheTable) {
  const int table[] = {8, 12, 13, 9, 6, 6, 4, 14, 12, 7, 13, 8,
                       6, 10, 7, 9, 14, 8, 5, 4, 8, 10, 6, 6};
  for (int id = 1; id <= 24; ++id) EXPECT_EQ(goodsPrice(id), table[id - 1]) << "goods " << id;
  EXPECT_EQ(goodsPrice(0), 0);
  EXPECT_EQ(goodsPrice(25), 0);
}

TEST_F(MoneyTest, WithLabelGoods22ShowsTenAfterTwoAndAHalfSeconds) {
  // Starting from 5 shows that the price is added to the total, not written over it: 5 + 10 = 15.
  data()->_runningTotal = 5;
  data()->addMoney(_display, 22, true);
  const std::string before = display();
  // Stops one frame before the price is due, so the next single step has to bring the change.
  stepSeconds(2.5 - Frame);
  EXPECT_EQ(display(), before);
  EXPECT_EQ(data()->_runningTotal, 5) << "the total grows when the price shows, not at the call";

  // The picture with the prefix 10 stands for the digit zero, so a price of 10 reads as 1, then
  // that picture.
  step();
  EXPECT_EQ(display(),
            "1_xianshiqi_damaji.png 10_xianshiqi_damaji.png dian_xianshiqi_damaji.png "
            "10_xianshiqi_damaji.png 10_xianshiqi_damaji.png");
  EXPECT_EQ(label(),
            "1_biaoqian_dama.png 10_biaoqian_dama.png dian_biaoqian_dama.png "
            "10_biaoqian_dama.png 10_biaoqian_dama.png");
  EXPECT_EQ(data()->_runningTotal, 15);
  EXPECT_EQ(data()->_labelTens.get(), find("shuzi_shiwei"));
  EXPECT_EQ(data()->_labelUnits.get(), find("shuzi_gewei"));
  EXPECT_TRUE(data()->_isMoneyReady);
}

// Without the label there is no wait, and a price of 4 leaves the tens place transparent instead
// of showing a zero.
TEST_F(MoneyTest, WithoutLabelGoods7ShowsFourOnTheNextFrameAndLeavesTheLabel) {
  const std::string labelBefore = label();
  data()->addMoney(_display, 7, false);
  step();
  EXPECT_EQ(display(),
            "touming.png 4_xianshiqi_damaji.png dian_xianshiqi_damaji.png "
            "10_xianshiqi_damaji.png 10_xianshiqi_damaji.png");
  EXPECT_EQ(label(), labelBefore);
  EXPECT_EQ(data()->_runningTotal, 4);
}

TEST_F(MoneyTest, OneDigitPriceOnTheLabelBlanksItsTens) {
  data()->addMoney(_display, 1, true);
  stepSeconds(2.5);
  EXPECT_EQ(picture(find("shuzi_shiwei")), "touming.png");
  EXPECT_EQ(picture(find("shuzi_gewei")), "8_biaoqian_dama.png");
}

// A price of 0 blanks the units as well, while the point and both decimals are still drawn.
TEST_F(MoneyTest, UnknownGoodsShowsOnlyThePointAndAddsNothing) {
  data()->addMoney(_display, 31, false);
  step();
  EXPECT_EQ(display(),
            "touming.png touming.png dian_xianshiqi_damaji.png 10_xianshiqi_damaji.png "
            "10_xianshiqi_damaji.png");
  EXPECT_EQ(data()->_runningTotal, 0);
}

// Each request keeps its own 2.5 s wait. Goods 22 asked for at 0 s adds 10 at 2.5 s, and goods 7
// asked for at 1 s adds 4 at 3.5 s, for 14 in all. The display shows the latest price, 4, and not
// the sum.
TEST_F(MoneyTest, ASecondRequestDuringTheWaitIsAcceptedAndBothAdd) {
  data()->addMoney(_display, 22, true);
  stepSeconds(1);
  data()->addMoney(_display, 7, true);
  stepSeconds(1.5);
  EXPECT_EQ(data()->_runningTotal, 10);
  stepSeconds(1);
  EXPECT_EQ(data()->_runningTotal, 14);
  EXPECT_EQ(picture(find("xianshiqishuz_ge")), "4_xianshiqi_damaji.png");
}

// The two requests fail for different reasons, and either one getting through would raise the
// total by 10.
TEST_F(MoneyTest, ARequestIsDroppedWithoutADisplayOrWhileNotReady) {
  data()->addMoney(nullptr, 22, false);
  data()->_isMoneyReady = false;
  data()->addMoney(_display, 22, false);
  step();
  EXPECT_EQ(data()->_runningTotal, 0);
}

TEST_F(MoneyTest, InitMoneyReadsZeroAndRemoveMoneyTakesItsSpritesAway) {
  eng::Sprite* tens = find("xianshiqishuz_shi");
  data()->InitMoney(_display);
  // The tens place changes its own picture and moves left from 100 to 90, while the other four
  // places each receive a digit as a child sprite. That is why the loop starts at 1 and reads the
  // expected list at i - 1.
  EXPECT_EQ(picture(tens), "10_xianshiqi_damaji.png");
  EXPECT_FLOAT_EQ(tens->getPositionX(), 90);
  const char* const added[] = {"10_xianshiqi_damaji.png", "dian_xianshiqi_damaji.png",
                               "10_xianshiqi_damaji.png", "10_xianshiqi_damaji.png"};
  for (int i = 1; i < 5; ++i) {
    eng::Sprite* place = find(DisplayPlaces[i]);
    ASSERT_EQ(place->getChildrenCount(), 1u) << DisplayPlaces[i];
    EXPECT_EQ(picture(dynamic_cast<eng::Sprite*>(place->getChildren()[0])), added[i - 1]);
  }

  // Takes off the added children and also turns all five places transparent, including the tens,
  // whose own picture had been changed.
  data()->RemoveMoney(_display, true);
  for (const char* name : DisplayPlaces) {
    EXPECT_EQ(find(name)->getChildrenCount(), 0u) << name;
    EXPECT_EQ(picture(find(name)), "touming.png") << name;
  }
}

// Reads the state right after the reset in SetUp: three lists of thirty locked slots, empty node
// slots and the flags that start out true.
TEST_F(MoneyTest, ANewRunStartsLockedAndEmpty) {
  EXPECT_EQ(data()->getAdRewardVector(), std::vector<bool>(30, false));
  EXPECT_EQ(data()->_dressUpRewardA, std::vector<bool>(30, false));
  EXPECT_EQ(data()->_dressUpRewardB, std::vector<bool>(30, false));
  EXPECT_EQ(data()->_teacher.get(), nullptr);
  EXPECT_EQ(data()->_girl2.get(), nullptr);
  EXPECT_TRUE(data()->_isBoyShopping);
  EXPECT_TRUE(data()->_isKeepEyeClosed);
  EXPECT_TRUE(data()->_isBusRideBadge);
  EXPECT_TRUE(data()->_isMoneyReady);
  EXPECT_EQ(data()->getStreetVec2(), eng::Vec2(0, 0));
  EXPECT_TRUE(data()->_shopperQueue.empty());
}

TEST_F(MoneyTest, TheRewardVectorIsACopyThatAlwaysKeepsThirtySlots) {
  std::vector<bool> slots = data()->getAdRewardVector();
  slots[2] = true;
  EXPECT_FALSE(data()->getAdRewardVector()[2]) << "a copy until it is handed back";
  data()->setAdRewardVector(slots);
  EXPECT_TRUE(data()->getAdRewardVector()[2]);
  // A list that is too short is filled up with false to thirty slots and replaces the old one, so
  // slot 2, unlocked just before, is locked again.
  data()->setAdRewardVector({true});
  ASSERT_EQ(data()->getAdRewardVector().size(), 30u);
  EXPECT_TRUE(data()->getAdRewardVector()[0]);
  EXPECT_FALSE(data()->getAdRewardVector()[2]);
}

// The queue owns its nodes while the teacher slot only watches one. Once the shopper has left the
// scene the queue is what keeps it alive, and clearing the queue lets both weak pointers read
// null.
TEST_F(MoneyTest, ListsHoldTheirNodesAndSlotsDoNot) {
  eng::WeakRef<eng::Node> shopper = add(eng::Node::create());
  data()->_teacher = shopper.get();
  data()->_shopperQueue.push_back(shopper.get());
  shopper->removeFromParent();
  step();
  ASSERT_NE(shopper.get(), nullptr) << "the queue keeps the shopper alive";
  EXPECT_EQ(data()->_teacher.get(), shopper.get());
  data()->_shopperQueue.clear();
  step();
  EXPECT_EQ(shopper.get(), nullptr);
  EXPECT_EQ(data()->_teacher.get(), nullptr) << "the slot reads null once the node is gone";
}

}  // namespace
