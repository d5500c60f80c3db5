// Touches in the shopping level: taking goods off the shelves, dropping them into the cart and
// ticking them off the list.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/supermarket/LevelOne.h"

namespace {

// Shelf -> group path of each category, in the order the goods are hit-tested.
struct ShelfPath {
  const char* shelf;
  const char* crate;  // null where the goods stand straight on the shelf
  const char* goods;
};
constexpr ShelfPath Shelves[GoodsCategoryCount] = {
    {"shuiguohuojia", "huokuang", "shuiguo"},
    {"tianpinhuojia", nullptr, "dangao"},
    {"yinliaohuojia", nullptr, "yinliao"},
};
constexpr const char* FridgeDoor = "men_yinliaohuojia";
constexpr const char* CartPicture = "gouwuche1_1_chaoshi";
// The goods whose names carry these words lift off the shelf as soon as the finger moves.
constexpr const char* LiftableWords[] = {"shuiguo", "dangao", "yinliao"};
constexpr float RestockSeconds = 0.2f;
constexpr eng::Color3B Ticked{166, 166, 166};

bool isLiftable(const std::string& name) {
  for (const char* word : LiftableWords) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

// Where bought goods stand in the basket: under the finger, but never beside the cart. The drop
// counts a little way outside the cart picture (the icon's width around the finger), and goods
// put there would stand next to the cart.
float cartLandingX(eng::Node* basket, eng::Node* cart, eng::Sprite* goods, const eng::Vec2& finger) {
  const float x = basket->convertToNodeSpace(finger).x;
  eng::Node* picture = cart->getChildByName(CartPicture);
  if (!picture) return x;
  const eng::Size size = picture->getContentSize();
  const float left = basket->convertToNodeSpace(picture->convertToWorldSpace(eng::Vec2(0, 0))).x;
  const float right =
      basket->convertToNodeSpace(picture->convertToWorldSpace(eng::Vec2(size.width, 0))).x;
  const float half = goods->getContentSize().width * 0.5f;
  if (right - left <= 2 * half) return (left + right) * 0.5f;
  return std::clamp(x, left + half, right - half);
}

// A named child; no name stays on the parent itself.
eng::Node* childOf(eng::Node* parent, const char* name) {
  if (!parent || !name) return parent;
  return parent->getChildByName(name);
}

}  // namespace

eng::Node* LevelOne::hitGoods(const eng::Vec2& point) const {
  eng::Node* aisle = childOf(getReaderUINode(), "chaoshi");
  if (!aisle) return nullptr;
  for (int c = 0; c < GoodsCategoryCount; ++c) {
    const ShelfPath& path = Shelves[c];
    eng::Node* shelf = aisle->getChildByName(path.shelf);
    if (!shelf) continue;
    if (c == static_cast<int>(GoodsCategory::Drink) &&
        GameOther::getIsClickNode(shelf->getChildByName(FridgeDoor), point)) {
      return nullptr;
    }
    eng::Node* goods = childOf(childOf(shelf, path.crate), path.goods);
    if (!goods) continue;
    for (eng::Node* group : goods->getChildren()) {
      for (eng::Node* item : group->getChildren()) {
        if (GameOther::getIsClickNode(item, point)) return item;
      }
    }
  }
  return nullptr;
}

eng::Node* LevelOne::hitTestTools(eng::Touch* touch) {
  return _isActive ? hitGoods(touch->getLocation()) : nullptr;
}

bool LevelOne::liftsOnMove(eng::Touch*) {
  eng::Node* target = getClickTargetNode();
  return target && isLiftable(target->getName());
}

// The shopper may come on the very next frame; the goods answer touches from now on.
void LevelOne::onChaHuaClosing() { _isActive = true; }

void LevelOne::decodeGameEffect(eng::Touch* touch) {
  eng::Node* goods = getClickTargetNode();
  eng::Sprite* icon = getDropIcon();
  eng::Node* cart = getCart();
  if (!goods || !goods->getParent() || !icon || !cart) return;
  const int id = goods->getParent()->getTag();
  const eng::Vec2 location = touch->getLocation();
  eng::Node* dropArea = cart->getChildByName("gouwuche1_1_chaoshitouming");
  const int side = static_cast<int>(icon->getContentSize().width);
  if (!GameOther::getIsClickRectNode(dropArea, location, side, false)) return;
  bool isListed = false;
  for (const auto& listed : _listSprites) isListed = isListed || (listed && listed->getTag() == id);
  if (!isListed) return;

  GameSoundManager::getInstance()->playEffect("tiedongxi.mp3");
  eng::Node* basket = cart->getChildByName("touming");
  eng::Sprite* bought = eng::Sprite::createWithTexture(icon->getTexture());
  bought->setTag(id);
  bought->setName(icon->getName());
  if (basket) {
    bought->setPosition(cartLandingX(basket, cart, bought, location), 0);
    basket->addChild(bought);
  }

  icon->removeFromParent();
  setDropIcon(nullptr);
  setDropTargetNode(nullptr);
  goods->setVisible(true);
  goods->setScale(0);
  goods->runAction(eng::ScaleTo::create(RestockSeconds, 1.0f));
  setClickTargetNode(nullptr);

  const int category = static_cast<int>(goodsCategory(id));
  eng::Sprite* first = _listSprites[category].get();
  eng::Sprite* repeated = _listSprites[RepeatedSlot].get();
  const bool isFirst = first && first->getTag() == id;
  const std::string& slotName = _listSlotNames[isFirst ? category : RepeatedSlot];
  eng::Node* holder = listHolder(slotName, goodsCategory(id));
  eng::Node* entry = holder ? holder->getChildByTag(id) : nullptr;
  if (!isFirst && !(repeated && repeated->getTag() == id)) entry = nullptr;
  if (!entry) return;
  if (!(entry->getColor() == Ticked)) {
    ++_itemsBought;
    _cartGoods.emplace_back(bought);
  }
  entry->setColor(Ticked);

  if (_itemsBought >= ListLength) {
    setClickTargetNode(nullptr);
    RemoveRole();
    RemoveAllUIWuPin();
    addscene();
  }
}

void LevelOne::touchEnd(eng::Touch* touch) {
  if (getDropTargetNode()) onDropEnd(touch);
  setClickTargetNode(nullptr);
}
