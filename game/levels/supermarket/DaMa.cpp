#include "game/core/LevelHost.h"
#include "game/levels/supermarket/DaMa.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/framework/CharacterFaces.h"
#include "game/levels/supermarket/DaMaNames.h"

using namespace damadetail;

namespace {

constexpr int MaxShoppers = 4;
constexpr int LayoutZ = 2;
constexpr int ShopperZ = 1;
constexpr int SmallScaleMode = 0;

// Which goods list a shopper bought into, by the tag the shopping level gave the shopper.
struct ShopperGoods {
  int tag;
  std::vector<eng::RefPtr<eng::Sprite>> GameData::*goods;
};
constexpr ShopperGoods ShopperGoodsTable[] = {
    {1, &GameData::_teacherGoods},
    {2, &GameData::_girl1Goods},
    {3, &GameData::_boyGoods},
    {4, &GameData::_girl2Goods},
};

// The teacher stands at full size; the children a little smaller.
struct ShopperScale {
  const char* name;
  float factor;
};
constexpr ShopperScale ShopperScales[] = {{"techer", 1.0f}};
constexpr float ChildScale = 0.8f;

// Shoppers walk in from the right and leave to the left.
constexpr float ShopperStartX = 1200;
constexpr float ShopperWaitSeconds = 0.5f;
constexpr float ShopperWalkSeconds = 0.5f;
const eng::Vec2 ShopperLeave(-1200, 0);

// The cart rolls out with the shopper and comes back empty as the next one arrives.
constexpr float CartOutWaitSeconds = 0.5f;
constexpr float CartOutSeconds = 0.5f;
const eng::Vec2 CartOutPosition(-500, 0);
constexpr float CartInWaitSeconds = 1.0f;
constexpr float CartInSeconds = 0.2f;

constexpr float EndWaitSeconds = 0.5f;
constexpr float EndFadeSeconds = 0.5f;


constexpr const char* MachineLayoutFile = "guanka1_dama.csb";
constexpr const char* CartLayoutFile = "guanka1_dama_gouwuche.csb";
constexpr const char* BottomAnchor = "bottom";
// renwuweizhi (character places): where each shopper stands, by shopper tag.
constexpr const char* ShopperPlaces = "renwuweizhi";

float shopperScale(const eng::Node* shopper) {
  for (const ShopperScale& entry : ShopperScales) {
    if (shopper->getName() == entry.name) return entry.factor;
  }
  return ChildScale;
}

}  // namespace

// The bag is lifted only by a move that stays within 50 points sideways of where the finger
// went down; before the level is ready not even the menu hears a touch; the shopper's eyebrows
// bounce with the mouth.
constexpr LevelRules LabellingRules{
    .lift = LevelRules::Lift::SidewaysWithin,
    .liftSideways = 50,
    .menuWaitsForReady = true,
    .randomFaces = true,
    .mouthLowScale = 0.6f,
    .bouncesEyebrows = true,
};

DaMa::DaMa() : LevelBase(House::Labelling, LabellingRules) {}

DaMa* DaMa::create() {
  auto* level = new DaMa();
  level->init();
  level->autorelease();
  return level;
}

void DaMa::onRun() {
  eng::Node* machine = GameReaderManager::getNodeReaderFile(MachineLayoutFile, BottomAnchor, SmallScaleMode);
  addChild(machine, LayoutZ);
  _machineLayout = machine;
  GameData* data = GameData::getInstance();
  data->InitMoney(machine);
  eng::Node* cart = GameReaderManager::getNodeReaderFile(CartLayoutFile, BottomAnchor, SmallScaleMode);
  addChild(cart, LayoutZ);
  _cartLayout = cart;

  gameDaMa = this;
  _lastExpression = -1;
  _winkCount = 0;
  _isExpression = false;
  startFaceTimers();
  // The bags of an earlier run through the chain must not reach the scanning level again.
  data->_labelledGoods.clear();

  _itemIndex = 0;
  if (data->_shopperQueue.empty()) {
    eng::log("DaMa: no shoppers in the queue");
    return;
  }
  addRole();
  serveShopper();
}

void DaMa::onExit() {
  if (gameDaMa.get() == this) gameDaMa.reset();
  LevelBase::onExit();
}

std::vector<eng::RefPtr<eng::Sprite>>* DaMa::goodsOf(const eng::Node* shopper) {
  if (!shopper) return nullptr;
  for (const ShopperGoods& entry : ShopperGoodsTable) {
    if (entry.tag == shopper->getTag()) return &(GameData::getInstance()->*entry.goods);
  }
  return nullptr;
}

eng::Sprite* DaMa::getBag() const {
  return dynamic_cast<eng::Sprite*>(findNamed(_machineLayout.get(), BagName));
}

eng::Node* DaMa::cartNode() const {
  eng::Node* layout = _cartLayout.get();
  return layout ? layout->getChildByName(CartName) : nullptr;
}

int DaMa::currentGoodsId() const {
  eng::Sprite* item = _curItem.get();
  return item ? item->getTag() : 0;
}


void DaMa::addRole() {
  auto& queue = GameData::getInstance()->_shopperQueue;
  if (_shopperCount >= static_cast<int>(queue.size())) return;
  eng::Node* shopper = queue[_shopperCount].get();
  if (!shopper) return;
  if (eng::Sprite* eye = findEyeSprite(shopper)) eye->setVisible(false);

  const float small = GameOther::getWindowSmallScale();
  shopper->setScale(small * shopperScale(shopper));
  // The shopping level's scene is on its way out; the shopper moves over to this one.
  if (shopper->getParent()) shopper->removeFromParent();
  shopper->stopAllActions();
  shopper->setVisible(true);
  addChild(shopper, ShopperZ);
  shopper->setPositionX(ShopperStartX * small);

  eng::Node* places = findNamed(_machineLayout.get(), ShopperPlaces);
  eng::Node* place = places ? places->getChildByTag(shopper->getTag()) : nullptr;
  if (!place) {
    eng::log("DaMa: no place at the machine for shopper %d", shopper->getTag());
    return;
  }
  shopper->runAction(eng::Sequence::create(
      eng::DelayTime::create(ShopperWaitSeconds),
      eng::MoveTo::create(ShopperWalkSeconds, place->getPosition() * small)));
}

void DaMa::RemoveRole(int shopperIndex) {
  if (_shopperCount < MaxShoppers) ++_shopperCount;
  auto& queue = GameData::getInstance()->_shopperQueue;
  if (shopperIndex < 0 || shopperIndex >= static_cast<int>(queue.size())) return;
  if (eng::Node* shopper = queue[shopperIndex].get()) {
    shopper->runAction(eng::Sequence::create(eng::DelayTime::create(ShopperWaitSeconds),
                                             eng::MoveBy::create(ShopperWalkSeconds, ShopperLeave)));
  }
}

void DaMa::RemoveGouWuCheWuPin(eng::Node* bags) {
  eng::Node* cart = cartNode();
  if (!cart) return;
  eng::WeakRef<eng::Node> emptied(bags);
  cart->runAction(eng::Sequence::create(
      eng::DelayTime::create(CartOutWaitSeconds), eng::MoveTo::create(CartOutSeconds, CartOutPosition),
      eng::CallFunc::create([emptied] {
        if (eng::Node* node = emptied.get()) node->removeAllChildren();
      })));
}

void DaMa::addGouWuChe() {
  eng::Node* cart = cartNode();
  if (!cart) return;
  // Runs beside the roll-out: it starts just as the cart has gone.
  cart->runAction(eng::Sequence::create(eng::DelayTime::create(CartInWaitSeconds),
                                        eng::MoveTo::create(CartInSeconds, eng::Vec2())));
}

void DaMa::serveShopper() {
  auto& queue = GameData::getInstance()->_shopperQueue;
  if (_shopperCount >= static_cast<int>(queue.size())) return;
  eng::Node* shopper = queue[_shopperCount].get();
  _curShopper = shopper;
  _character = shopper;
  _itemIndex = 0;
  auto* goods = goodsOf(shopper);
  if (!goods || goods->empty() || !goods->front()) {
    // Nothing to label: the shopper goes on at once rather than leave the machine waiting.
    eng::log("DaMa: shopper %d has no goods", shopper ? shopper->getTag() : -1);
    finishShopper();
    return;
  }
  _curItem = goods->front().get();
  addWuPin(_curItem.get());
}

void DaMa::finishShopper() {
  RemoveRole(_shopperCount);
  eng::Node* cart = cartNode();
  RemoveGouWuCheWuPin(cart ? cart->getChildByName(CartBags) : nullptr);
  addGouWuChe();
  addRole();
  const int queued = static_cast<int>(GameData::getInstance()->_shopperQueue.size());
  if (_shopperCount >= MaxShoppers || _shopperCount >= queued) {
    endLevel();
    return;
  }
  serveShopper();
}

void DaMa::endLevel() {
  if (_isEnded) return;
  _isEnded = true;
  _isLevelReady = false;
  if (LevelHost* host = LevelHost::get()) host->setHouseIndex(House::Scanning);
  // The cross-fade builds the scanning screen at once: the wait before it reads it ahead.
  host::readAhead(this, House::Scanning);
  GameData::getInstance()->_runningTotal = 0;
  runAction(eng::Sequence::create(eng::DelayTime::create(EndWaitSeconds), eng::CallFunc::create([this] {
    fadeToHouse(host::shownHouse(), false, EndFadeSeconds);
    removeAllChildren();
  })));
}
