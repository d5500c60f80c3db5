// Taking hold of the bag, carrying it and putting it into the cart.
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/supermarket/DaMa.h"
#include "game/levels/supermarket/DaMaNames.h"

using namespace damadetail;

namespace {

// Releasing the bag puts it into the cart a little left of the finger, on the cart's floor.
constexpr float BagInCartOffsetX = -90;
constexpr float BagInCartY = 210.45f;
// The cart forgives a near miss: the bag's width and a quarter of the cart around the finger.
constexpr float CartMarginShare = 0.25f;
// A release that moved at least this far leaves the display reading zeros.
constexpr float MovedPoints = 2;
constexpr const char* CartSound = "tiedongxi.mp3";

}  // namespace

eng::Node* DaMa::hitTestTools(eng::Touch* touch) {
  eng::Sprite* bag = getBag();
  eng::Node* front = bag ? bag->getChildByName(BagFront) : nullptr;
  return GameOther::getIsClickNode(front, touch->getLocation()) ? bag : nullptr;
}

void DaMa::setDropTargetNode(eng::Node* node) {
  const bool lifting = node && !getDropTargetNode();
  LevelBase::setDropTargetNode(node);
  if (!lifting) return;
  GameData::getInstance()->RemoveMoney(getMachineLayout(), false);
  InitShuZi();
}

void DaMa::onVirtualDropEnd(eng::Touch*) {}

void DaMa::touchEnd(eng::Touch* touch) {
  const eng::Vec2 release = touch->getLocation();
  // The icon starts home at once; a release over the cart stops it again below.
  if (getDropTargetNode()) onDropEnd(touch);
  if (eng::Sprite* icon = getDropIcon()) {
    eng::Node* area = findNamed(getCartLayout(), CartDropArea);
    const float areaWidth = area ? area->getContentSize().width : 0;
    const int margin = static_cast<int>(icon->getContentSize().width + CartMarginShare * areaWidth);
    if (GameOther::getIsClickRectNode(area, release, margin, false)) putBagIntoCart(release);
  }
  GameData* data = GameData::getInstance();
  if (getDropTargetNode()) {
    // Back to the machine: the price it showed before the bag was lifted comes back at once.
    data->RemoveMoney(getMachineLayout(), false);
    data->addMoney(getMachineLayout(), currentGoodsId(), false);
  } else if (std::fabs(release.x - _touchDownLocation.x) >= MovedPoints ||
             std::fabs(release.y - _touchDownLocation.y) >= MovedPoints) {
    InitShuZi();
  }
  setClickTargetNode(nullptr);
}

void DaMa::onTouchCancelled(eng::Touch* touch, eng::Event*) {
  if (getDropTargetNode()) {
    onDropEnd(touch);
    GameData* data = GameData::getInstance();
    data->RemoveMoney(getMachineLayout(), false);
    data->addMoney(getMachineLayout(), currentGoodsId(), false);
  }
  setClickTargetNode(nullptr);
}

void DaMa::putBagIntoCart(const eng::Vec2& release) {
  eng::Sprite* bag = getBag();
  eng::Sprite* item = getCurrentItem();
  if (!bag || !item) return;
  GameSoundManager::getInstance()->playEffect(CartSound);

  eng::Sprite* copy = cloneSprite(bag);
  eng::Node* cartLayout = getCartLayout();
  const eng::Vec2 local = cartLayout->convertToNodeSpace(eng::Vec2(release.x + BagInCartOffsetX, release.y));
  copy->setPosition(local.x, BagInCartY);
  if (eng::Node* bags = findNamed(cartLayout, CartBags)) bags->addChild(copy);

  // The bag stays hidden at the machine until the next item is packed.
  if (eng::Sprite* icon = getDropIcon()) icon->removeFromParent();
  setDropIcon(nullptr);
  setDropTargetNode(nullptr);

  copy->setTag(item->getTag());
  copy->setName(item->getName());
  GameData* data = GameData::getInstance();
  data->_labelledGoods.push_back(eng::RefPtr<eng::Sprite>(copy));

  RemoveWuPin(item);
  data->RemoveMoney(getMachineLayout(), false);
  RemoveDaMaAction();
  auto* goods = goodsOf(getCurrentShopper());
  if (goods && _itemIndex + 1 < static_cast<int>(goods->size())) {
    ++_itemIndex;
    _curItem = (*goods)[_itemIndex].get();
    addWuPin(_curItem.get());
    return;
  }
  finishShopper();
}
