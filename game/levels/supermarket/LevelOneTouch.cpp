// Touches in the shopping level: the start illustration, taking goods off the shelves, dropping
// them into the cart and ticking them off the list.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameMain.h"
#include "game/app/GameScene.h"
#include "game/app/MenuLayer.h"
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
// The goods whose names carry these words lift off the shelf as soon as the finger moves.
constexpr const char* LiftableWords[] = {"shuiguo", "dangao", "yinliao"};
constexpr const char* MaskName = "zhuomian_mask";
constexpr const char* TimerKey = "decodeTouchTimer";
constexpr float HoldSeconds = 0.1f;

constexpr float ButtonPressScale = 0.8f;
constexpr float ButtonPressSeconds = 0.2f;
constexpr float ChaHuaFadeSeconds = 1.0f;
constexpr float RestockSeconds = 0.2f;
constexpr eng::Color3B Ticked{166, 166, 166};

bool isLiftable(const std::string& name) {
  for (const char* word : LiftableWords) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

// A named child; no name stays on the parent itself.
eng::Node* childOf(eng::Node* parent, const char* name) {
  if (!parent || !name) return parent;
  return parent->getChildByName(name);
}

}  // namespace

void LevelOne::passTouchToMenu(eng::Touch* touch) {
  GameScene* host = GameScene::gameScene.get();
  if (MenuLayer* menu = host ? host->getMenuLayer() : nullptr) setMenuLayerTouch(menu, touch);
}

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

bool LevelOne::handleChaHua(eng::Touch* touch) {
  GameMain* main = GameMain::gameMainInstance.get();
  eng::Node* chaHua = main ? main->getChaHuaNode() : nullptr;
  // Loaded but not dropped in yet: the intro is still panning.
  if (!chaHua || !chaHua->isVisible()) return false;
  eng::Node* closeButton = chaHua->getChildByName("chahao_chahua");
  if (GameOther::getIsClickNode(closeButton, touch->getLocation())) closeChaHua(chaHua, closeButton);
  passTouchToMenu(touch);
  return true;
}

void LevelOne::closeChaHua(eng::Node* chaHua, eng::Node* closeButton) {
  closeButton->runAction(eng::Sequence::create(eng::ScaleTo::create(ButtonPressSeconds, ButtonPressScale),
                                               eng::ScaleTo::create(ButtonPressSeconds, 1.0f)));
  GameSoundManager::getInstance()->playEffect("buttonup.mp3");
  chaHua->runAction(eng::Sequence::create(eng::FadeTo::create(ChaHuaFadeSeconds, 0),
                                          eng::CallFunc::create([this] { _isStarted = true; }),
                                          eng::RemoveSelf::create()));
  if (GameMain* main = GameMain::gameMainInstance.get()) main->setChaHuaNode(nullptr);
  GameOther::RemoveLayerColor();
  _isStarted = true;
  _isActive = true;
}

bool LevelOne::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (getClickTargetNode() || getDropTargetNode()) return false;
  _savedTouch = *touch;
  _touchDownLocations.fill(touch->getLocation());

  GameScene* host = GameScene::gameScene.get();
  MenuLayer* menu = host ? host->getMenuLayer() : nullptr;
  if (menu && menu->menuButton(touch, false, host->getMenuFirstFlag(), host->getMenuSecondFlag())) {
    return true;
  }
  if (handleChaHua(touch)) return false;
  if (_isActive) {
    if (eng::Node* goods = hitGoods(touch->getLocation())) {
      setClickTargetNode(goods);
      decodeTouch();
      passTouchToMenu(touch);
      return true;
    }
  }
  passTouchToMenu(touch);
  return false;
}

void LevelOne::decodeTouch() {
  eng::Node* target = getClickTargetNode();
  if (target && target->getName() == MaskName) return;
  _isMoved = false;
  if (isScheduled(TimerKey)) unschedule(TimerKey);
  schedule([this](float dt) { decodeTouchTimer(dt); }, HoldSeconds, TimerKey);
}

void LevelOne::decodeTouchTimer(float) {
  unschedule(TimerKey);
  // A move has already decided, or lifted the goods itself.
  if (_isMoved || getDropTargetNode()) return;
  eng::Node* target = getClickTargetNode();
  if (!target) return;
  setDropTargetNode(target);
  onBegin(&_savedTouch);
}

void LevelOne::onTouchMoved(eng::Touch* touch, eng::Event*) {
  _savedTouch = *touch;
  const eng::Vec2 location = touch->getLocation();
  const eng::Vec2 down = _touchDownLocations[0];
  if (location.x != down.x && location.y != down.y) _isMoved = true;
  if (getDropTargetNode()) {
    onMove(touch, 0, 0, nullptr);
    decodeGameEffect(touch);
    return;
  }
  eng::Node* target = getClickTargetNode();
  if (target && isLiftable(target->getName())) {
    setDropTargetNode(target);
    onBegin(touch);
    return;
  }
  _touchDownLocations[2] = location;
}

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
    const eng::Size size = bought->getContentSize();
    const float small = GameOther::getWindowSmallScale();
    const eng::Vec2 corner = location - eng::Vec2(size.width / 2, size.height / 2) * small;
    bought->setPosition(basket->convertToNodeSpace(corner).x, 0);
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

void LevelOne::onTouchEnded(eng::Touch* touch, eng::Event*) { touchEnd(touch); }

void LevelOne::onTouchCancelled(eng::Touch* touch, eng::Event*) {
  touchEnd(touch);
  onEnd(touch);
}
