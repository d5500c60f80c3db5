// The labelling level headless: GameData filled as the shopping level leaves it, the host built
// for house 2, and the bag, the cart and the display within reach of a finger.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/levels/supermarket/DaMa.h"
#include "tests/game/level_fixture.h"

namespace damatest {

// One shopper as the shopping level hands it over: which shared character, its tag, its goods.
struct Shopper {
  const char* layout;
  const char* name;
  int tag;
  std::vector<int> goods;
};

// The order the shopping level gives when it draws r = 2 and the boy has come first:
// boy, first girl, second girl, teacher.
inline std::vector<Shopper> queueAfterShopping() {
  return {{"guanka3.csb", "boy", 3, {8, 22, 13, 7}},
          {"girl1_renwu.csb", "girl", 2, {1, 14, 19, 20}},
          {"dressup.csb", "girl2", 4, {3, 15, 21, 2}},
          {"guanka4.csb", "techer", 1, {5, 16, 23, 9}}};
}

// The shelf names carry the category word: fruit 1-12, cakes 13-18, drinks 19-24.
inline std::string goodsName(int id) {
  const char* category = id <= 12 ? "shuiguo" : id <= 18 ? "dangao" : "yinliao";
  return category + std::to_string(id);
}

class DaMaFixture : public leveltest::LevelFixture {
 protected:
  void prepare(const std::vector<Shopper>& shoppers) {
    GameData* data = GameData::getInstance();
    for (const Shopper& shopper : shoppers) {
      eng::Node* layout = GameReaderManager::getNodeReaderFile(shopper.layout, "bottom", 0);
      eng::Node* character = layout->getChildByName(shopper.name);
      ASSERT_NE(character, nullptr) << shopper.layout;
      character->setTag(shopper.tag);
      data->_shopperQueue.push_back(character);
      auto& list = goodsList(shopper.tag);
      for (int id : shopper.goods) {
        eng::Sprite* goods = eng::Sprite::create(goodsName(id) + "_dama.png");
        goods->setName(goodsName(id));
        goods->setTag(id);
        list.push_back(goods);
      }
    }
  }
  static std::vector<eng::RefPtr<eng::Sprite>>& goodsList(int tag) {
    GameData* data = GameData::getInstance();
    switch (tag) {
      case 1: return data->_teacherGoods;
      case 2: return data->_girl1Goods;
      case 3: return data->_boyGoods;
      default: return data->_girl2Goods;
    }
  }

  // Builds the host for house 2; the level starts in that frame.
  DaMa* open(const std::vector<Shopper>& shoppers = queueAfterShopping()) {
    prepare(shoppers);
    GameScene::_houseIndex = 2;
    openHost(2);
    _openFrame = director()->getTotalFrames();
    return DaMa::gameDaMa.get();
  }
  // Steps to `seconds` after the level started, one frame short of it or one frame past it, so
  // that a timing is pinned to the frame without depending on how the start frame is counted.
  void justBefore(double seconds) { runToFrame(framesIn(seconds) - 1); }
  void justAfter(double seconds) { runToFrame(framesIn(seconds) + 1); }
  void runToFrame(int frame) {
    const int now = int(director()->getTotalFrames() - _openFrame);
    if (frame > now) step(frame - now);
  }
  unsigned _openFrame = 0;
  DaMa* level() const { return DaMa::gameDaMa.get(); }

  static std::string picture(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
  static eng::Node* find(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (eng::Node* child : root->getChildren()) {
      if (child->getName() == name) return child;
      if (eng::Node* found = find(child, name)) return found;
    }
    return nullptr;
  }
  // What a place of the display shows: a digit put on it as a child, or its own picture.
  std::string display(const char* place) const {
    eng::Node* node = find(level()->getMachineLayout(), place);
    if (node && node->getChildrenCount() > 0) return picture(node->getChildren().back());
    return picture(node);
  }
  // Tens and units as the display shows them; a blank place reads "touming.png".
  std::string shownPrice() const {
    return display("xianshiqishuz_shi") + " " + display("xianshiqishuz_ge");
  }
  // What a price reads as, by its digits.
  static std::string priceReading(int price) {
    auto digit = [](int d) { return std::to_string(d == 0 ? 10 : d) + "_xianshiqi_damaji.png"; };
    return (price >= 10 ? digit(price / 10) : std::string("touming.png")) + " " + digit(price % 10);
  }
  bool displayReadsZeros() const {
    const std::string zero = "10_xianshiqi_damaji.png";
    return display("xianshiqishuz_shi") == zero && display("xianshiqishuz_ge") == zero &&
           display("xianshiqishuz_00") == zero && display("xianshiqishuz_01") == zero &&
           display("xianshiqishuz_dian") == "dian_xianshiqi_damaji.png";
  }

  eng::Sprite* bag() const { return level()->getBag(); }
  eng::Node* bagPart(const char* name) const { return bag()->getChildByName(name); }
  eng::Node* printer() const { return bagPart("biaoqiandonghua"); }
  eng::Vec2 bagFront() const { return centreOf(bagPart("xiaceng_daizhuang")); }
  eng::Node* cart() const { return level()->getCartLayout()->getChildByName("gouwuche"); }
  eng::Node* cartArea() const { return cart()->getChildByName("gouwuche1_1_chaoshitouming"); }
  eng::Node* cartBags() const { return cart()->getChildByName("touming"); }
  eng::Vec2 cartCentre() const { return centreOf(cartArea()); }

  std::vector<int> labelledIds() const {
    std::vector<int> ids;
    for (const auto& bagCopy : GameData::getInstance()->_labelledGoods) ids.push_back(bagCopy->getTag());
    return ids;
  }
  static std::vector<int> idsInQueueOrder(const std::vector<Shopper>& shoppers) {
    std::vector<int> ids;
    for (const Shopper& shopper : shoppers) ids.insert(ids.end(), shopper.goods.begin(), shopper.goods.end());
    return ids;
  }

  // Steps until the bag can be taken; false if it never becomes ready within `limit` seconds.
  bool waitReady(double limit = 8) {
    for (int i = 0; i < framesIn(limit); ++i) {
      if (level() && level()->isLevelReady()) return true;
      step();
    }
    return level() && level()->isLevelReady();
  }
  // A finger takes the bag (a small first move lifts it), carries it and lets go at `to`.
  void carryBag(eng::Vec2 to) { carryBag(bagFront(), to); }
  void carryBag(eng::Vec2 from, eng::Vec2 to) {
    touchDown(from);
    touchMove(from + eng::Vec2(0, -10));
    for (int i = 1; i <= 4; ++i) touchMove(from + (to - from) * (i / 4.0f));
    touchUp(to);
  }
  // Waits for the bag and puts it into the cart.
  void labelOne() {
    ASSERT_TRUE(waitReady());
    carryBag(cartCentre());
  }
};

}  // namespace damatest
