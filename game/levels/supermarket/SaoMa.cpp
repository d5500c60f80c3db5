// The checkout's screen, its shoppers and bags, and how a finger takes a bag.
#include "game/levels/supermarket/SaoMa.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/framework/CharacterFaces.h"
#include "game/framework/ScriptState.h"

namespace {

constexpr const char* LayoutFile = "guanka1_saoma.csb";
constexpr const char* LayoutAnchor = "bottom";
constexpr int SmallScaleMode = 0;
// dai zhuang wu pin (bagged goods): the belt's slot that holds the bag in front of the child.
constexpr const char* SlotName = "daizhuangwupin";
// chuan song dai: the conveyor belt.
constexpr const char* BeltName = "chuansongdai";
// ren wu wei zhi (where the people stand): the shoppers' placeholders.
constexpr const char* RolePlacesName = "renwuweizhi";

// Where each shopper stands at the till, by the shopper's tag.
struct RolePlace {
  int tag;
  float scale;
  const char* placeholder;
  eng::Vec2 destination;
};
constexpr RolePlace RolePlaces[] = {
    {1, 0.8f, "teacher_renwu", {201.5f, 606.0f}},
    {2, 0.7f, "girl1_renwu", {183.5f, 615.0f}},
    {3, 0.7f, "boy_renwu", {178.0f, 607.5f}},
    {4, 0.7f, "girl2_renwu", {186.0f, 590.5f}},
};
constexpr float RoleOffX = -1000.0f;
constexpr float RoleWaitSeconds = 1.0f;
constexpr float RoleWalkSeconds = 0.5f;
constexpr eng::Vec2 RoleLeaveBy{1100.0f, 0.0f};

// The bag waits off the belt's left end, then belt and bag run in together.
constexpr float SlotOffX = -200.0f;
constexpr float BeltStartX = -196.0f;
constexpr float WuPinWaitSeconds = 1.2f;
constexpr float WuPinRideSeconds = 0.5f;
constexpr eng::Vec2 BeltRest{-27.5f, 289.5f};
constexpr eng::Vec2 SlotRest{100.0f, 358.0f};

const RolePlace* findRolePlace(int tag) {
  for (const RolePlace& place : RolePlaces) {
    if (place.tag == tag) return &place;
  }
  return nullptr;
}

// No press-and-hold: a bag is lifted only once the finger has gone more than LiftDistance
// sideways.
constexpr LevelRules ScanningRules{
    .pressAndHold = false,
    .lift = LevelRules::Lift::SidewaysBeyond,
    .liftSideways = SaoMa::LiftDistance,
    .randomFaces = true,
    .mouthLowScale = 0.6f,
};

}  // namespace

SaoMa::SaoMa() : LevelBase(HouseIndex, ScanningRules) {}

SaoMa* SaoMa::create() {
  auto* level = new SaoMa();
  level->init();
  level->autorelease();
  return level;
}

eng::Node* SaoMa::findLayoutNode(const char* name) const {
  eng::Node* layout = _saoMaLayout.get();
  return layout ? layout->getChildByName(name) : nullptr;
}

void SaoMa::onRun() {
  eng::Node* layout = GameReaderManager::getNodeReaderFile(LayoutFile, LayoutAnchor, SmallScaleMode);
  addChild(layout);
  _saoMaLayout = layout;
  setReaderNode(layout);
  GameData* data = GameData::getInstance();
  data->InitMoney(layout);
  // A visit counts its own bags: one left half-way (back key) must not shorten the next.
  data->_scannedCount = 0;

  _wuPinIndex = 0;
  _roleIndex = 0;
  addRole(_roleIndex);
  addWuPin(_wuPinIndex);

  _lastExpression = -1;
  _winkCount = 0;
  _isExpression = false;
  onLevelStart();
  gameSaoMa = this;
  data->_totalUnits = 0;
  data->_totalTens = 0;
  data->_totalHundreds = 0;
  publishState();
}

void SaoMa::onExit() {
  gameSaoMa.reset();
  scriptstate::publish("SaoMa", nullptr);
  LevelBase::onExit();
}

void SaoMa::addRole(int index) {
  const auto& queue = GameData::getInstance()->_shopperQueue;
  if (index < 0 || index >= RoleCount || index >= int(queue.size())) return;
  eng::Node* role = queue[index].get();
  const RolePlace* place = role ? findRolePlace(role->getTag()) : nullptr;
  eng::Node* places = findLayoutNode(RolePlacesName);
  eng::Node* placeholder = places && place ? places->getChildByName(place->placeholder) : nullptr;
  if (!placeholder) return;
  _character = role;
  // The shopper arrives from the labelling level, still hanging in its old screen or in none.
  if (role->getParent() != placeholder) {
    role->retain();
    role->removeFromParent();
    placeholder->addChild(role);
    role->release();
  }
  role->stopAllActions();
  role->setPosition(eng::Vec2());
  role->setScale(place->scale);
  role->setVisible(true);
  if (eng::Sprite* eye = findEyeSprite(role)) eye->setVisible(false);

  placeholder->stopAllActions();
  placeholder->setPositionX(RoleOffX);
  placeholder->runAction(eng::Sequence::create(eng::DelayTime::create(RoleWaitSeconds),
                                               eng::MoveTo::create(RoleWalkSeconds, place->destination)));
}

void SaoMa::RemoveRole(int index) {
  const auto& queue = GameData::getInstance()->_shopperQueue;
  if (index < 0 || index >= int(queue.size()) || !queue[index]) return;
  queue[index]->runAction(eng::MoveBy::create(RoleWalkSeconds, RoleLeaveBy));
}

void SaoMa::addWuPin(int index) {
  const auto& bags = GameData::getInstance()->_labelledGoods;
  if (index < 0 || index >= int(bags.size())) return;
  eng::Node* slot = findLayoutNode(SlotName);
  eng::Sprite* bag = bags[index].get();
  if (!slot || !bag) return;
  _isWuPinReady = false;
  if (bag->getParent() != slot) {
    bag->retain();
    bag->removeFromParent();
    slot->addChild(bag);
    bag->release();
  }
  bag->setPosition(eng::Vec2());
  bag->setVisible(true);
  _goodsId = bag->getTag();

  slot->stopAllActions();
  slot->setPositionX(SlotOffX);
  // The slot is inside this level: while its actions run, the level is there.
  slot->runAction(eng::Sequence::create(
      eng::DelayTime::create(WuPinWaitSeconds), eng::CallFunc::create([this] { runBelt(); }),
      eng::MoveTo::create(WuPinRideSeconds, SlotRest),
      eng::CallFunc::create([this] { _isWuPinReady = true; })));
}

void SaoMa::runBelt() {
  eng::Node* belt = findLayoutNode(BeltName);
  if (!belt) return;
  belt->stopAllActions();
  belt->setPositionX(BeltStartX);
  belt->runAction(eng::MoveTo::create(WuPinRideSeconds, BeltRest));
}

void SaoMa::onVirtualDropEnd(eng::Touch*) {}

eng::Node* SaoMa::hitTestTools(eng::Touch* touch) {
  eng::Node* slot = findLayoutNode(SlotName);
  if (!slot || !_isWuPinReady) return nullptr;
  for (eng::Node* bag : slot->getChildren()) {
    if (GameOther::getIsChildClickNode(bag, touch->getLocation())) return bag;
  }
  return nullptr;
}

void SaoMa::touchEnd(eng::Touch* touch) {
  // A bag let go before the scanner rides back to the belt; a scanned one is already leaving.
  if (getDropTargetNode() && _isWuPinReady) onDropEnd(touch);
  setClickTargetNode(nullptr);
}
