// The shopping level on the real host, headless: open it, get past the intro and the
// illustration, find goods on the shelves and carry them to the cart with a finger.
#pragma once

#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameBGLayer.h"
#include "game/app/GameMain.h"
#include "game/core/GameData.h"
#include "game/levels/supermarket/LevelOne.h"
#include "tests/game/level_fixture.h"

namespace leveltest {

class LevelOneFixture : public LevelFixture {
 protected:
  LevelOne* open() {
    openHost(LevelOne::HouseIndex);
    return LevelOne::gameleveone.get();
  }
  LevelOne* level() const { return LevelOne::gameleveone.get(); }

  // Through the intro pan and the illustration's drop, then the close button.
  LevelOne* startShopping() {
    open();
    stepSeconds(1.5 + 3.5);
    eng::Node* chaHua = GameMain::gameMainInstance->getChaHuaNode();
    tap(centreOf(chaHua->getChildByName("chahao_chahua")));
    step();
    stepSeconds(1.1);  // the shopper and the cart are in place
    return level();
  }

  eng::Node* aisle() const { return level()->getReaderUINode()->getChildByName("chaoshi"); }
  // The first goods picture of the group tagged `id`.
  eng::Node* shelfGoods(int id) const {
    for (const char* path : {"shuiguohuojia/huokuang/shuiguo", "tianpinhuojia/dangao",
                             "yinliaohuojia/yinliao"}) {
      eng::Node* node = aisle();
      std::string rest = path;
      while (node && !rest.empty()) {
        std::size_t cut = rest.find('/');
        node = node->getChildByName(rest.substr(0, cut));
        rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
      }
      if (eng::Node* group = node ? node->getChildByTag(id) : nullptr) {
        return group->getChildren().empty() ? nullptr : group->getChildren().front();
      }
    }
    return nullptr;
  }
  // Scrolls the aisle so the goods stands in the middle of the window, and returns its point.
  eng::Vec2 bringIntoView(int id) {
    eng::Node* goods = shelfGoods(id);
    eng::TableView* view = level()->getAisleView();
    eng::Vec2 inAisle = view->getContainer()->convertToNodeSpace(centreOf(goods));
    view->setContentOffset(eng::Vec2(_winSize.width / 2 - inAisle.x, 0));
    step();
    return centreOf(goods);
  }
  eng::Vec2 cartPoint() const {
    return centreOf(level()->getCart()->getChildByName("gouwuche1_1_chaoshitouming"));
  }
  // Finger down on the goods, a small move lifts it, then over the cart and up.
  void carryToCart(int id) {
    eng::Vec2 from = bringIntoView(id);
    touchDown(from);
    touchMove(from + eng::Vec2(4, 4));
    touchMove((from + cartPoint()) * 0.5f);
    touchMove(cartPoint());
    touchUp(cartPoint());
  }
  std::vector<int> listIds() const {
    std::vector<int> ids;
    for (int i = 0; i < LevelOne::ListLength; ++i) {
      if (eng::Sprite* s = level()->getListSprite(i)) ids.push_back(s->getTag());
    }
    return ids;
  }
  // Copies of shelf goods hanging on the level: the drop icon, or one left behind.
  int dropIcons() const {
    int n = 0;
    for (eng::Node* child : level()->getChildren()) {
      n += dynamic_cast<eng::Sprite*>(child) && child->getName().find("_chaoshi") != std::string::npos;
    }
    return n;
  }
  eng::Node* basket() const { return level()->getCart()->getChildByName("touming"); }
};

// A seed whose next draw of randomInt(lo, hi) is `wanted`, found by trying seeds in turn.
inline long seedDrawing(int lo, int hi, int wanted) {
  for (long seed = 1;; ++seed) {
    eng::Random probe(seed);
    if (probe.randomInt(lo, hi) == wanted) return seed;
  }
}

}  // namespace leveltest
