/*
 * Runs a picnic level in which customers order food that is put together at stations and delivered
 * on a tray. onRun loads the table and the hidden making panel, publishes the level's state and
 * starts the hint timer; the first customer waits for onLevelStart. A touch down passes a fixed
 * line of checks, and a later move or release acts on the target it left. onExit takes back the
 * shared pointers set in onRun, as picnicState reads the level through one of them.
 */
#include "game/levels/rescue/LevelFive.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameListIconMediator.h"
#include "game/framework/ScriptState.h"
#include "game/framework/ListMediator.h"

namespace {

constexpr const char* TableLayout = "guanka5.csb";
constexpr const char* PanelLayout = "guanka5_ui.csb";
constexpr int ChaHuaZ = 3;
constexpr int TableZ = 2;
constexpr int PanelZ = 3;
constexpr int SmallScaleMode = 0;
constexpr int WidthScaleMode = 2;
constexpr float InterstitialDelay = 0.5f;
constexpr const char* HintTimerKey = "TiShiUpdate";
constexpr float HintTimerSeconds = 1.0f;
constexpr const char* ScriptStateName = "LevelFive";

// A drag starts on the first move; the customers' mouths bounce to random faces.
constexpr LevelRules PicnicRules{
    .pressAndHold = false,
    .randomFaces = true,
    .mouthLowScale = 0.4f,
};

// What a play script may check of the picnic: the order, what has been delivered right, the
// stations and the customers.
scriptstate::Json picnicState() {
  LevelFive* l = LevelFive::FiveInstance.get();
  if (!l) return nullptr;
  const LevelFive::Order o = l->getOrder();
  const LevelFive::Order c = l->getChosen();
  // Takes the member function to ask, so the ordered and right entries list the same four parts.
  auto parts = [l](bool (LevelFive::*flag)(picnic::Part) const) {
    return scriptstate::Json{{"fruit", (l->*flag)(picnic::Fruit)},
                             {"dessert", (l->*flag)(picnic::Dessert)},
                             {"juice", (l->*flag)(picnic::Juice)},
                             {"sauce", (l->*flag)(picnic::Sauce)}};
  };
  eng::Node* role = l->getCurrentRole();
  return {{"customer", role ? role->getName() : ""},
          {"customersSeated", l->getFilledCustomerSlots()},
          {"orderShown", l->isOrderShown()},
          {"order",
           {{"plate", o.plate}, {"platter", o.platter}, {"cream", o.cream}, {"topping", o.topping},
            {"juice", o.juice}, {"sauce", o.sauce}}},
          {"ordered", parts(&LevelFive::isOrdered)},
          {"right", parts(&LevelFive::isRight)},
          {"chosen", {{"plate", c.plate}, {"platter", c.platter}, {"cream", c.cream}, {"topping", c.topping}}},
          {"making", l->isMaking()},
          {"makeStep", l->getMakeStep()},
          {"panelIdle", l->isPanelIdle()},
          {"juicerFree", l->isJuicerFree()},
          {"sauceFree", l->isSauceFree()},
          {"servedWell", l->isServedWell()},
          {"ending", l->isEnding()}};
}

}  // namespace

LevelFive::LevelFive() : LevelBase(HouseIndex, PicnicRules) {}

LevelFive* LevelFive::create() {
  auto* level = new LevelFive();
  level->init();
  level->autorelease();
  return level;
}

void LevelFive::onRun() {
  eng::Node* table = GameReaderManager::getNodeReaderFile(TableLayout, "center", SmallScaleMode);
  addChild(table, TableZ);
  _tableNode = table;
  eng::Node* panel = GameReaderManager::getNodeReaderFile(PanelLayout, "bottom", WidthScaleMode);
  addChild(panel, PanelZ);
  _makeNode = panel;
  // The home position must be read before the panel is moved off: with a home x of 360 it waits
  // hidden at -360.
  _panelHome = panel->getPosition();
  panel->setVisible(false);
  panel->setPositionX(-_panelHome.x);
  _roleSpot = table->getChildByName("renwuweizhi");
  if (!_roleSpot.get()) eng::log("LevelFive: %s has no \"renwuweizhi\"", TableLayout);

  FiveInstance = this;
  GameListIconMediator::setPicnicLevel(this);
  scriptstate::publish(ScriptStateName, picnicState);
  showChaHua(ChaHuaZ);
  schedule([this](float dt) { TiShiUpdate(dt); }, HintTimerSeconds, HintTimerKey);
  ADManager::showBanner();
  runAction(eng::Sequence::create(eng::DelayTime::create(InterstitialDelay),
                                  eng::CallFunc::create([] { ADManager::showCBInterstial(); })));
  GameData* data = GameData::getInstance();
  // GameData outlives a level, so these references are emptied before this level adds its first
  // customer.
  data->_teacher.reset();
  data->_boy.reset();
  data->_girl1.reset();
  data->_girl2.reset();
}

// The first customer comes once the illustration is closed.
void LevelFive::onLevelStart() {
  LevelBase::onLevelStart();
  addRole();
}

void LevelFive::onExit() {
  // Each pointer is cleared only if it still names this level, so a successor that has already
  // registered itself is not unregistered by the old level leaving.
  if (FiveInstance.get() == this) {
    FiveInstance.reset();
    scriptstate::publish(ScriptStateName, nullptr);
  }
  if (GameListIconMediator::getPicnicLevel() == this) GameListIconMediator::setPicnicLevel(nullptr);
  LevelBase::onExit();
}

// A missing table gives null, and tray and traySlot pass that on, so callers need to test only the
// final node.
eng::Node* LevelFive::tableChild(const char* name) const {
  eng::Node* table = _tableNode.get();
  return table ? table->getChildByName(name) : nullptr;
}

eng::Node* LevelFive::panelChild(const char* name) const {
  eng::Node* panel = _makeNode.get();
  return panel ? panel->getChildByName(name) : nullptr;
}

eng::Node* LevelFive::tray() const { return tableChild("tuopan_panneiwupin"); }

eng::Node* LevelFive::traySlot(const char* name) const {
  eng::Node* t = tray();
  return t ? t->getChildByName(name) : nullptr;
}

// Touch down, below the menu and the illustration: the tick button first (it works while the
// panel is making), then nothing else while making, then the stations, then the tray.
bool LevelFive::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (!touch) return false;
  _touchStart = touch->getLocation();
  // An answer ends the routing here even when it is false; only an empty one lets the level's own
  // checks run.
  if (auto answer = routedTouchDown(touch)) return *answer;
  return routeLevelTouch(touch);
}

bool LevelFive::routeLevelTouch(eng::Touch* touch) {
  if (touchTick(touch)) {
    passToMenu(touch);
    return true;
  }
  // While something is being made or the panel is moving, the touch is claimed and goes no
  // further, to neither the stations nor the menu.
  if (_making || !_panelIdle) return true;
  if (!_orderShown) return false;
  const eng::Vec2 point = touch->getLocation();
  if (stationsLive()) {
    // The first station to take the touch stops the others from being asked. The result is false
    // because a station needs no drag; only the tray can claim the touch for one.
    if (touchSauce(point) || touchJuicer(point) || touchPlates(point)) {
      passToMenu(touch);
      return false;
    }
  }
  const bool claimed = touchTray(touch);
  passToMenu(touch);
  return claimed;
}

// The first move lifts the tray; the arrow hint has done its job then.
bool LevelFive::liftsOnMove(eng::Touch*) {
  GameOther::removeArrowGuide(this);
  return true;
}

void LevelFive::decodeGameEffect(eng::Touch* touch) {
  eng::Node* target = getDropTargetNode();
  // Other drop targets are ignored; this name is the node that tray() looks up.
  if (target && target->getName() == "tuopan_panneiwupin") toolsTuoPan(touch);
}

void LevelFive::touchEnd(eng::Touch* touch) {
  // A drop needs both a target and a lifted picture, so a touch that lifted nothing only lets go.
  // The click target is cleared last, after the drop has been handled.
  if (getDropTargetNode() && getDropIcon()) onDropEnd(touch);
  setClickTargetNode(nullptr);
}
