// The till on a real scene host, with the game data left as the scanning level leaves it: the
// running total and its three digits.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameScene.h"
#include "game/core/GameData.h"
#include "game/levels/supermarket/FuKuan.h"
#include "tests/game/level_fixture.h"

namespace fukuantest {

class FuKuanFixture : public leveltest::LevelFixture {
 protected:
  // As the scanning level writes it: the hundreds digit only for a three-digit bill.
  static void leaveBill(int total) {
    GameData* data = GameData::getInstance();
    data->_runningTotal = total;
    data->_totalUnits = total % 10;
    data->_totalTens = (total / 10) % 10;
    data->_totalHundreds = total >= 100 ? total / 100 : 0;
  }

  FuKuan* openTill(int total) {
    leaveBill(total);
    openHost(FuKuan::HouseIndex);
    return level();
  }
  // The drawer has slid in.
  void waitOpen() { stepSeconds(FuKuan::OpenDelaySeconds + FuKuan::SlideSeconds + Frame); }

  static FuKuan* level() { return FuKuan::gameFuKuan.get(); }
  static eng::Node* layoutNode(const char* name) {
    eng::Node* layout = level() ? level()->getLayout() : nullptr;
    return layout ? layout->getChildByName(name) : nullptr;
  }
  static eng::Node* place(const std::string& name) {
    for (const char* group : {"zhibi", "yingbi"}) {
      eng::Node* places = layoutNode(group);
      if (eng::Node* found = places ? places->getChildByName(name) : nullptr) return found;
    }
    return nullptr;
  }
  static eng::Node* slot(int value) {
    eng::Node* slots = layoutNode("qianbiweizhi");
    if (!slots) return nullptr;
    for (eng::Node* s : slots->getChildren()) {
      if (s->getTag() == value) return s;
    }
    return nullptr;
  }
  // The piece a wallet place holds, or null.
  static eng::Node* piece(eng::Node* place) {
    return place && !place->getChildren().empty() ? place->getChildren().front() : nullptr;
  }
  static std::string picture(eng::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
  static bool isCoin(const std::string& placeName) {
    return placeName.find("_yingbi") != std::string::npos;
  }

  // Every wallet place that holds a piece and shows, in the wallet's order.
  static std::vector<eng::Node*> filledPlaces() {
    std::vector<eng::Node*> filled;
    for (const char* group : {"zhibi", "yingbi"}) {
      eng::Node* places = layoutNode(group);
      if (!places) continue;
      for (eng::Node* p : places->getChildren()) {
        if (p->isVisible() && piece(p)) filled.push_back(p);
      }
    }
    return filled;
  }
  static std::vector<int> walletValues() {
    std::vector<int> values;
    for (eng::Node* p : filledPlaces()) values.push_back(piece(p)->getTag());
    return values;
  }

  // Drop icons on the level: its children named like a wallet place.
  static int dropIcons() {
    int count = 0;
    if (!level()) return 0;
    for (eng::Node* child : level()->getChildren()) {
      const std::string& name = child->getName();
      count += name.find("_zhibi_zhaoqian") != std::string::npos ||
               name.find("_yingbi_zhaoqian") != std::string::npos;
    }
    return count;
  }

  // The width of a carried piece's icon, as the level measures it (scale 1 at 768 x 1024).
  static float iconWidth(eng::Node* place) { return place->getContentSize().width; }
  // Where the finger goes so that the level tests the slot's centre: for a coin one icon width
  // and the coin offset to the right of it.
  static eng::Vec2 fingerOverSlot(const std::string& placeName, int value) {
    eng::Vec2 point = centreOf(slot(value));
    if (isCoin(placeName)) point.x += iconWidth(place(placeName)) + FuKuan::CoinOffset;
    return point;
  }

  // Takes the piece and slides the finger a little, which lifts it at once.
  void lift(const std::string& placeName) {
    const eng::Vec2 from = centreOf(piece(place(placeName)));
    touchDown(from);
    touchMove(from + eng::Vec2(6, 6));
  }
  // The whole gesture: take, carry over `to`, let go.
  void carry(const std::string& placeName, eng::Vec2 to) {
    lift(placeName);
    touchMove(to);
    touchUp(to);
  }
  void give(const std::string& placeName, int value) {
    carry(placeName, fingerOverSlot(placeName, value));
  }
  // Gives every piece the wallet holds, in the wallet's order.
  void giveAll() {
    for (eng::Node* p : filledPlaces()) give(p->getName(), piece(p)->getTag());
  }
};

}  // namespace fukuantest
