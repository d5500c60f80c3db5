// The picnic's orders: drawing a new order, its picture in the bubble, and the verdict on each
// part delivered to the tray.
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/levels/rescue/LevelFive.h"

using namespace picnic;

namespace {

constexpr const char* Blank = "touming.png";  // touming: transparent
// The tray's own picture; every other child of the tray is a slot for a part.
constexpr const char* TrayPicture = "tuopan_guanka5";
constexpr const char* SauceSpot = "_jiangliao_tuopan";
constexpr const char* SauceSpotPicture = "_jiangliao_tuopan.png";
constexpr float OrderPictureScale = 0.7f;
// The tray slot of each part.
constexpr const char* PartSlots[PartCount] = {"shuiguo_zhizuo", "tianpinshiwu_zhizuo", "beizi",
                                              "jiangliao"};
// A delivered part greys its piece of the order picture (done); a wrong one turns it white again.
constexpr eng::Color3B DoneGrey{166, 166, 166};
constexpr eng::Color3B White{255, 255, 255};

std::string numbered(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

void setPicture(eng::Node* node, const std::string& picture) {
  if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setTexture(picture);
}

// A slot emptied of an earlier order: its own picture and everything it carried.
void emptySlot(eng::Node* slot) {
  slot->removeAllChildren();
  slot->setTag(-1);
  setPicture(slot, Blank);
}

void tintAll(eng::Node* node, const eng::Color3B& colour) {
  if (!node) return;
  node->setColor(colour);
  for (eng::Node* child : node->getChildren()) tintAll(child, colour);
}

// A copy of a template sprite put into an emptied slot, at the slot's middle.
void putCopy(eng::Node* slot, eng::Sprite* source) {
  if (!slot || !source) return;
  emptySlot(slot);
  eng::Sprite* copy = LevelBase::cloneSprite(source);
  copy->setVisible(true);
  const eng::Size size = slot->getContentSize();
  copy->setPosition(size.width * 0.5f, size.height * 0.5f);
  slot->addChild(copy);
}

}  // namespace

void LevelFive::RandFood() {
  _orderCount = 0;
  _sauceSpotShown = false;
  // Every order starts from nothing: flags of an earlier customer must not serve this one.
  _right.fill(false);
  _ordered.fill(false);
  _rightCount = 0;
  _hintShown = false;
  _orderLive = true;
  // A station left blinking for the last customer would point this one to a part not asked for.
  for (Part part : {Fruit, Dessert, Juice, Sauce}) stopHighlight(part);

  eng::Node* t = tray();
  if (!t) {
    eng::log("LevelFive: guanka5.csb has no \"tuopan_panneiwupin\"");
    return;
  }
  for (eng::Node* child : t->getChildren()) {
    if (child->getName() != TrayPicture) emptySlot(child);
  }
  t->setVisible(true);

  const int c = eng::random().randomInt(1, 4);
  const int b = eng::random().randomInt(1, 4);
  const OrderCase& order = OrderTable[c - 1][b - 1];
  using Adder = void (*)(LevelFive&, eng::Node*);
  static constexpr Adder Adders[PartCount] = {
      [](LevelFive& l, eng::Node* n) { l.addshuiguo(n); }, [](LevelFive& l, eng::Node* n) { l.addtianpin(n); },
      [](LevelFive& l, eng::Node* n) { l.addbeizi(n); }, [](LevelFive& l, eng::Node* n) { l.addjiangliao(n); }};
  for (int i = 0; i < order.count; ++i) {
    const Part part = order.parts[i];
    Adders[part](*this, t);
    if (part == Sauce) setPicture(t->getChildByName(SauceSpot), SauceSpotPicture);
  }
  _sauceSpotShown = order.sauceSpot;

  auto* traySprite = dynamic_cast<eng::Sprite*>(t);
  eng::Sprite* copy = traySprite ? cloneSprite(traySprite) : nullptr;
  _orderCopy = copy;
  for (const char* slot : PartSlots) {
    if (eng::Node* real = t->getChildByName(slot)) real->setVisible(false);
  }
  if (eng::Node* spot = t->getChildByName(SauceSpot)) spot->setVisible(false);
  if (copy) {
    // The bubble shows only what is asked for.
    for (int part = 0; part < PartCount; ++part) {
      if (eng::Node* slot = copy->getChildByName(PartSlots[part])) slot->setVisible(_ordered[part]);
    }
    if (eng::Node* spot = copy->getChildByName(SauceSpot)) spot->setVisible(_sauceSpotShown);
  }
  eng::Node* bubble = tableChild("qipao");
  eng::Node* holder = bubble ? bubble->getChildByName("tuopan") : nullptr;
  if (holder && copy) {
    holder->removeAllChildren();
    holder->addChild(copy);
    copy->setScale(OrderPictureScale);
  }
}

void LevelFive::addshuiguo(eng::Node* t) {
  ++_orderCount;
  _orderPlate = eng::random().randomInt(1, 6);
  _orderPlatter = eng::random().randomInt(2, 12);
  const int dressing = eng::random().randomInt(1, 6);
  auto* model = dynamic_cast<eng::Sprite*>(tableChild("shuiguozhizuo"));
  if (model) {
    setPicture(model->getChildByName("panzi1_shuiguo"), numbered("panzi%d_shuiguo.png", _orderPlate));
    setPicture(model->getChildByName("shuiguopinpan1"), numbered("shuiguopinpan%d.png", _orderPlatter));
    setPicture(model->getChildByName("shalajiang1_shuiguo"), numbered("shalajiang%d_shuiguo.png", dressing));
  }
  putCopy(t ? t->getChildByName(PartSlots[Fruit]) : nullptr, model);
  _ordered[Fruit] = true;
}

void LevelFive::addtianpin(eng::Node* t) {
  ++_orderCount;
  _orderCream = eng::random().randomInt(1, 12);
  const int sweets = eng::random().randomInt(1, 6);
  _orderTopping = eng::random().randomInt(1, 6);
  auto* model = dynamic_cast<eng::Sprite*>(tableChild("tianpinzhizuo"));
  if (model) {
    setPicture(model->getChildByName("naiyou1_tianpin"), numbered("naiyou%d_tianpin.png", _orderCream));
    setPicture(model->getChildByName("tangguo1_tianpin"), numbered("tangguo%d_tianpin.png", sweets));
    setPicture(model->getChildByName("shuiguo1_tianpin"), numbered("_shuiguo%d_tianpin.png", _orderTopping));
  }
  putCopy(t ? t->getChildByName(PartSlots[Dessert]) : nullptr, model);
  _ordered[Dessert] = true;
}

void LevelFive::addbeizi(eng::Node* t) {
  ++_orderCount;
  _orderJuiceKind = eng::random().randomInt(1, 3);
  eng::Node* juicer = tableChild("guozhiji");
  eng::Node* cups = juicer ? juicer->getChildByName("beizi") : nullptr;
  auto* cup = dynamic_cast<eng::Sprite*>(cups ? cups->getChildByName(std::to_string(_orderJuiceKind)) : nullptr);
  eng::Node* slot = t ? t->getChildByName(PartSlots[Juice]) : nullptr;
  if (cup && slot) {
    putCopy(slot, cup);
    eng::Node* copy = slot->getChildren().empty() ? nullptr : slot->getChildren().front();
    if (eng::Node* juice = copy ? copy->getChildByName(numbered("yeti_beizi%d", _orderJuiceKind)) : nullptr) {
      juice->setVisible(true);
      juice->setScale(1);
    }
    slot->setTag(_orderJuiceKind);
  }
  _ordered[Juice] = true;
}

void LevelFive::addjiangliao(eng::Node* t) {
  ++_orderCount;
  _orderSauceKind = eng::random().randomInt(1, 3);
  if (eng::Node* slot = t ? t->getChildByName(PartSlots[Sauce]) : nullptr) {
    setPicture(slot, numbered("jiangliao%d_guanka5.png", _orderSauceKind));
    slot->setTag(_orderSauceKind);
  }
  _ordered[Sauce] = true;
}

eng::Node* LevelFive::orderPicturePart(Part part) const {
  eng::Node* copy = _orderCopy.get();
  return copy ? copy->getChildByName(PartSlots[part]) : nullptr;
}

void LevelFive::deliverPart(Part part, bool right) {
  tintAll(orderPicturePart(part), right ? DoneGrey : White);
  _right[part] = right;
  _hintShown = false;
  if (right) {
    ++_rightCount;
  } else {
    _orderCount = 0;
  }
}
