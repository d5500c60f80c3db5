// The picnic on the real host, headless: open house 8, close the illustration, and work the
// stations, the lists and the tray with a finger.
#pragma once

#include <string>

#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/framework/ListMediator.h"
#include "game/levels/rescue/LevelFive.h"
#include "tests/game/level_fixture.h"

// Reaches the level's state for tests that set up an order directly.
class LevelFiveProbe {
 public:
  explicit LevelFiveProbe(LevelFive* level) : _l(level) {}
  void order(picnic::Part part, bool ordered) { _l->_ordered[part] = ordered; }
  void right(picnic::Part part, bool right) { _l->_right[part] = right; }
  void setOrder(int plate, int platter, int cream, int topping, int juice, int sauce) {
    _l->_orderPlate = plate;
    _l->_orderPlatter = platter;
    _l->_orderCream = cream;
    _l->_orderTopping = topping;
    _l->_orderJuiceKind = juice;
    _l->_orderSauceKind = sauce;
  }

 private:
  LevelFive* _l;
};

namespace picnictest {

class PicnicFixture : public leveltest::LevelFixture {
 protected:

  LevelFive* level() const { return LevelFive::FiveInstance.get(); }

  // Into house 8, the illustration closed, the first customer in place with its order shown.
  LevelFive* start() {
    openLevel<LevelFive>(House::Picnic);
    EXPECT_TRUE(closeChaHua(3));
    stepSeconds(1.6);
    return level();
  }

  eng::Node* table(const std::string& path) const { return find(level()->getTableNode(), path); }
  eng::Node* panel(const std::string& path) const { return find(level()->getMakeNode(), path); }
  static eng::Node* find(eng::Node* node, const std::string& path) {
    std::string rest = path;
    while (node && !rest.empty()) {
      std::size_t cut = rest.find('/');
      node = node->getChildByName(rest.substr(0, cut));
      rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
    }
    return node;
  }
  eng::Vec2 at(eng::Node* node) const { return centreOf(node); }

  // A plate opens the panel; it is ready after its slide.
  void openPanel(bool fruit) {
    tap(at(table(fruit ? "shuiguopanzi/shuiguopanzi1" : "tianpinpanzi/tianpinpanzi1")));
    stepSeconds(0.6);
  }
  // Taps icon `index` (0-based) of the list showing, scrolled into view first.
  void choose(int index) {
    eng::TableView* view = level()->getList()->getTableView();
    stepSeconds(0.6);  // the list's own show-off slide has ended
    eng::Vec2 off = view->getContentOffset();
    float along = view->offsetFromIndex(index).x;
    view->setContentOffset(eng::Vec2(std::max(view->minContainerOffset().x, std::min(off.x, -along)), 0));
    step();
    eng::TableViewCell* cell = view->cellAtIndex(index);
    ASSERT_NE(cell, nullptr);
    tap(at(cell));
    stepSeconds(0.4);
  }
  void tick() {
    tap(at(panel("duihao")));
    step();
  }
  // A whole part: the three choices (1-based, 0 to leave a step as it is) and the ticks.
  void make(bool fruit, int first, int second, int third) {
    openPanel(fruit);
    for (int choice : {first, second, third}) {
      if (choice > 0) choose(choice - 1);
      tick();
    }
    stepSeconds(0.6);
  }
  void juice(int flavour) {
    eng::Node* juicer = table("guozhiji");
    for (eng::Node* container : juicer->getChildren()) {
      eng::Node* lid = container->getChildByName("shangceng1_1");
      if (lid && lid->getTag() == flavour) tap(at(lid));
    }
  }
  void sauce(int kind) { tap(at(table("jiangliaopanzi/jiangliao" + std::to_string(kind) + "_guanka5"))); }

  // The tray carried to the customer and let go there.
  void serve() {
    eng::Vec2 from = at(table("tuopan_panneiwupin/tuopan_guanka5"));
    eng::Vec2 to = at(level()->getCurrentRole()->getChildByName("shenti_" + bodyWord()));
    touchDown(from);
    for (int i = 1; i <= 8; ++i) touchMove(from + (to - from) * (i / 8.0f));
    touchUp(to);
  }
  std::string bodyWord() const {
    const std::string& name = level()->getCurrentRole()->getName();
    if (name == "techer") return "teacher_renwu";
    if (name == "boy") return "boy_renwu";
    if (name == "girl") return "girl1_renwu";
    return "girl2_renwu";
  }
  // Everything the current order asks for, made right.
  void makeOrderRight() {
    LevelFive::Order o = level()->getOrder();
    if (level()->isOrdered(picnic::Fruit)) make(true, o.plate, o.platter, 1);
    if (level()->isOrdered(picnic::Dessert)) make(false, o.cream, 1, o.topping);
    if (level()->isOrdered(picnic::Juice)) {
      juice(o.juice);
      stepSeconds(1.7);
    }
    if (level()->isOrdered(picnic::Sauce)) {
      sauce(o.sauce);
      stepSeconds(1.1);
    }
  }
  // Serve, then wait for the next customer's order to show.
  void serveAndNext() {
    serve();
    stepSeconds(0.8 + 1.6);
  }
  int dropIcons() const { return level()->getDropIcon() ? 1 : 0; }
};

}  // namespace picnictest
