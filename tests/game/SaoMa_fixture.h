// The checkout on a real scene host, with GameData prepared as the labelling level leaves it:
// four shoppers from the shared character layouts and sixteen labelled bags.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/assets/Texture.h"
#include "game/app/GameMain.h"
#include "game/core/GameData.h"
#include "game/core/GameReaderManager.h"
#include "game/levels/supermarket/SaoMa.h"
#include "tests/game/level_fixture.h"

namespace saomatest {

using Bill = std::array<int, SaoMa::WuPinCount>;

// 12 x 6 + 7 + 7 + 8 + 4: a two-digit bill.
constexpr Bill Bill98 = {5, 6, 13, 23, 24, 5, 10, 6, 13, 23, 15, 24, 5, 1, 6, 7};
// 12 x 8 + 4 x 7: the hundreds place is needed.
constexpr Bill Bill124 = {1, 12, 18, 21, 10, 1, 12, 18, 15, 21, 1, 12, 10, 18, 21, 15};

inline int billTotal(const Bill& bill) {
  int total = 0;
  for (int id : bill) total += goodsPrice(id);
  return total;
}

// The order the shoppers came to the shop in: boy, teacher, second girl, first girl.
constexpr int QueueTags[] = {3, 1, 4, 2};

class SaoMaFixture : public leveltest::LevelFixture {
 protected:

  // A shared character taken out of its layout, named and tagged as shopping leaves it.
  static eng::Node* shopper(int tag) {
    struct Source {
      int tag;
      const char* file;
      const char* name;
    };
    constexpr Source sources[] = {{1, "guanka4.csb", "techer"},
                                  {2, "girl1_renwu.csb", "girl"},
                                  {3, "guanka3.csb", "boy"},
                                  {4, "dressup.csb", "girl2"}};
    for (const Source& s : sources) {
      if (s.tag != tag) continue;
      eng::Node* layout = GameReaderManager::getNodeReaderFile(s.file, "bottom", 0);
      eng::Node* character = layout->getChildByName(s.name);
      if (!character) return nullptr;
      character->setTag(tag);
      return character;
    }
    return nullptr;
  }

  // A packed bag as the labelling level copies it: goods picture, lower part, the label.
  static eng::Sprite* labelledBag(int goodsId, const char* labelPicture) {
    const std::string name = "shuiguo" + std::to_string(goodsId);
    eng::Sprite* bag = eng::Sprite::create("daizhuang_dama.png");
    bag->setContentSize(eng::Size(200, 240));
    bag->setName(name);
    bag->setTag(goodsId);
    eng::Sprite* lower = eng::Sprite::create("xiaceng_daizhuang.png");
    lower->setName("xiaceng_daizhuang");
    lower->setPosition(eng::Vec2(100, 75));
    bag->addChild(lower);
    eng::Sprite* label = eng::Sprite::create(labelPicture);
    label->setName("biaoqian3_damaji");
    label->setPosition(eng::Vec2(100, 200));
    bag->addChild(label);
    return bag;
  }

  // The label's picture sets its width, which the scanner's margin depends on.
  void prepareChain(const Bill& bill, const char* labelPicture = "biaoqian3_damaji.png",
                    int bags = SaoMa::WuPinCount) {
    GameData* data = GameData::getInstance();
    data->_shopperQueue.clear();
    data->_labelledGoods.clear();
    for (int tag : QueueTags) {
      eng::Node* character = shopper(tag);
      ASSERT_NE(character, nullptr);
      data->_shopperQueue.emplace_back(character);
      character->removeFromParent();
    }
    for (int i = 0; i < bags; ++i) data->_labelledGoods.emplace_back(labelledBag(bill[i], labelPicture));
    data->_runningTotal = 0;
  }

  SaoMa* openCheckout() {
    openHost(SaoMa::HouseIndex);
    return SaoMa::gameSaoMa.get();
  }

  SaoMa* level() const { return SaoMa::gameSaoMa.get(); }
  eng::Node* layoutNode(const char* name) const {
    eng::Node* layout = level() ? level()->getSaoMaLayout() : nullptr;
    return layout ? layout->getChildByName(name) : nullptr;
  }
  eng::Sprite* bag(int index) const {
    return GameData::getInstance()->_labelledGoods[index].get();
  }
  eng::Node* role(int index) const { return GameData::getInstance()->_shopperQueue[index].get(); }

  // Steps until the bag on the belt may be taken; the frames it took, or -1.
  int waitReady(int limit = 600) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (level() && level()->isWuPinReady()) return frames;
      step();
    }
    return -1;
  }

  eng::Vec2 bagPoint() const {
    return centreOf(bag(level()->getWuPinIndex()));
  }
  // Where the finger puts the label `dx` points inside the light's left edge, at its middle
  // height (the label rides 80 points left of the finger).
  eng::Vec2 scanPoint(float dx) const {
    eng::Node* light = layoutNode("saomaqiguang");
    const eng::Size size = light->getContentSize();
    const eng::Vec2 left = light->convertToWorldSpace(eng::Vec2(0, size.height / 2));
    return left + eng::Vec2(dx + 80.0f, 0.0f);
  }

  // Takes the bag and slides it sideways until it lifts.
  void liftBag() {
    const eng::Vec2 p = bagPoint();
    touchDown(p);
    touchMove(p + eng::Vec2(SaoMa::LiftDistance + 10, 0));
  }
  // The whole gesture: take, lift, over the light, let go; then the flash and the slide.
  void scanBag() {
    liftBag();
    touchMove(scanPoint(30));
    touchUp(scanPoint(30));
    stepSeconds(0.8 + 0.5);
  }
  void scanAll(int count = SaoMa::WuPinCount) {
    for (int i = 0; i < count; ++i) {
      ASSERT_GE(waitReady(), 0) << "bag " << i;
      scanBag();
    }
  }

  // Bag copies under the finger: the level's sprites named like the goods.
  int dropIconsOnLevel() const {
    int count = 0;
    if (!level()) return 0;
    for (eng::Node* child : level()->getChildren()) {
      if (child->getName().rfind("shuiguo", 0) == 0) ++count;
    }
    return count;
  }

  static std::string picture(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
  // What a display place shows: its own picture, or the picture of the digit put inside it.
  std::string shown(const char* place) const {
    eng::Node* node = layoutNode(place);
    if (!node) return "";
    if (!node->getChildren().empty()) return picture(node->getChildren().back());
    return picture(node);
  }
};

}  // namespace saomatest
