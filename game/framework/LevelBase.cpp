#include "game/framework/LevelBase.h"

#include "engine/actions/Actions.h"
#include "engine/input/KeyCode.h"
#include "game/app/GameMain.h"
#include "game/app/GameScene.h"
#include "game/app/MenuLayer.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"

namespace {

constexpr int MapHouse = 0;
constexpr int BackToMapSeconds = 1;
constexpr const char* HoldTimerKey = "decodeTouchTimer";
constexpr const char* ChaHuaPollKey = "scheduleUpdate";
// zhuomian (table top): a full-screen mask that takes touches on the table and is never lifted.
constexpr const char* TableMask = "zhuomian_mask";
constexpr const char* ChaHuaClose = "chahao_chahua";
constexpr const char* ButtonSound = "buttonup.mp3";
constexpr float CloseButtonSeconds = 0.2f;
constexpr float CloseButtonPressed = 0.8f;
// Marks the closing fade, so a second tap during it closes nothing twice.
constexpr int ChaHuaCloseTag = 2301;

MenuLayer* hostMenu() {
  GameScene* host = GameScene::gameScene.get();
  return host ? host->getMenuLayer() : nullptr;
}

// The illustration counts as showing only once a level has put it on stage.
eng::Node* showingChaHua() {
  GameMain* main = GameMain::gameMainInstance.get();
  eng::Node* chaHua = main ? main->getChaHuaNode() : nullptr;
  return chaHua && chaHua->isRunning() ? chaHua : nullptr;
}

void releaseChaHua() {
  if (GameMain* main = GameMain::gameMainInstance.get()) main->setChaHuaNode(nullptr);
  GameOther::RemoveLayerColor();
}

}  // namespace

LevelBase::TouchDown LevelBase::routeTouchDown(eng::Touch* touch) {
  if (!touch || getClickTargetNode() || getDropTargetNode()) return TouchDown::Refuse;
  _savedTouch = *touch;
  _touchDownLocation = touch->getLocation();

  GameScene* host = GameScene::gameScene.get();
  MenuLayer* menu = hostMenu();
  if (menu && menu->menuButton(touch, false, host->getMenuFirstFlag(), host->getMenuSecondFlag())) {
    return TouchDown::Claimed;
  }

  if (eng::Node* chaHua = showingChaHua()) {
    eng::Node* closeButton = chaHua->getChildByName(ChaHuaClose);
    const bool closing = chaHua->getActionByTag(ChaHuaCloseTag) != nullptr;
    if (!closing && GameOther::getIsClickNode(closeButton, touch->getLocation())) {
      closeChaHua(chaHua, closeButton);
      passToMenu(touch);
    } else if (passesMissedChaHuaTouch()) {
      passToMenu(touch);
    }
    return TouchDown::Refuse;
  }
  return _isLevelReady ? TouchDown::Tools : TouchDown::Refuse;
}

bool LevelBase::claimClickTarget(eng::Node* node, eng::Touch* touch) {
  setClickTargetNode(node);
  decodeTouch();
  passToMenu(touch);
  return true;
}

void LevelBase::passToMenu(eng::Touch* touch) { setMenuLayerTouch(hostMenu(), touch); }

void LevelBase::closeChaHua(eng::Node* chaHua, eng::Node* closeButton) {
  closeButton->runAction(eng::Sequence::create(eng::ScaleTo::create(CloseButtonSeconds, CloseButtonPressed),
                                               eng::ScaleTo::create(CloseButtonSeconds, 1.0f)));
  GameSoundManager::getInstance()->playEffect(ButtonSound);
  const bool atOnce = releasesChaHuaAtOnce();
  // The callback runs before the removal: a removed node's actions stop at once.
  eng::Action* close = chaHua->runAction(eng::Sequence::create(
      eng::FadeTo::create(ChaHuaFadeSeconds, 0), eng::CallFunc::create([atOnce] {
        if (!atOnce) releaseChaHua();
      }),
      eng::RemoveSelf::create()));
  close->setTag(ChaHuaCloseTag);
  if (atOnce) {
    releaseChaHua();
    _isLevelReady = true;
  }
  onChaHuaClosing();
}

void LevelBase::showChaHua(int z) {
  GameMain* main = GameMain::gameMainInstance.get();
  eng::Node* chaHua = main ? main->getChaHuaNode() : nullptr;
  if (chaHua && !chaHua->getParent()) addChild(chaHua, z);
  GameOther::AddChaHua(_houseIndex, this);
  waitForChaHua();
}

void LevelBase::waitForChaHua() {
  schedule([this](float dt) { scheduleUpdate(dt); }, ChaHuaPollKey);
}

void LevelBase::scheduleUpdate(float) {
  GameMain* main = GameMain::gameMainInstance.get();
  if (main && main->getChaHuaNode() && !_isLevelReady) return;
  unschedule(ChaHuaPollKey);
  onLevelStart();
}

void LevelBase::onLevelStart() {
  _isLevelReady = true;
  startFaceTimers();
}

void LevelBase::decodeTouch() {
  eng::Node* target = getClickTargetNode();
  if (target && target->getName() == TableMask) return;
  _isMoved = false;
  if (isScheduled(HoldTimerKey)) unschedule(HoldTimerKey);
  schedule([this](float dt) { decodeTouchTimer(dt); }, HoldSeconds, HoldTimerKey);
}

void LevelBase::decodeTouchTimer(float) {
  unschedule(HoldTimerKey);
  // A level that lifts on a move without counting it as moved has lifted the tool already.
  if (_isMoved || getDropTargetNode()) return;
  eng::Node* target = getClickTargetNode();
  if (!target) return;
  setDropTargetNode(target);
  onBegin(&_savedTouch);
}

void LevelBase::moveTouch(eng::Touch* touch) {
  if (!touch) return;
  _savedTouch = *touch;
  if (getDropTargetNode()) {
    onMove(touch, 0, 0, nullptr);
    decodeGameEffect(touch);
  } else if (eng::Node* target = getClickTargetNode(); target && liftsOnMove(touch)) {
    setDropTargetNode(target);
    onBegin(touch);
  }
}

eng::Node* LevelBase::hitTestTools(eng::Touch*) { return nullptr; }
bool LevelBase::liftsOnMove(eng::Touch*) { return true; }
void LevelBase::decodeGameEffect(eng::Touch*) {}

void LevelBase::touchEnd(eng::Touch* touch) {
  if (getDropTargetNode()) onEnd(touch);
  setClickTargetNode(nullptr);
}

bool LevelBase::onTouchBegan(eng::Touch* touch, eng::Event*) {
  switch (routeTouchDown(touch)) {
    case TouchDown::Refuse:
      return false;
    case TouchDown::Claimed:
      return true;
    case TouchDown::Tools:
      break;
  }
  if (eng::Node* hit = hitTestTools(touch)) return claimClickTarget(hit, touch);
  passToMenu(touch);
  return false;
}

void LevelBase::onTouchMoved(eng::Touch* touch, eng::Event*) {
  _isMoved = true;
  moveTouch(touch);
}

void LevelBase::onTouchEnded(eng::Touch* touch, eng::Event*) { touchEnd(touch); }

// A cancelled touch (the app going to the background, a system gesture) would otherwise leave
// the tool lifted and every later touch refused; it is released like a touch that lifts.
void LevelBase::onTouchCancelled(eng::Touch* touch, eng::Event*) { touchEnd(touch); }

void LevelBase::onKeyReleased(int keyCode, eng::Event*) {
  if (keyCode != eng::KeyCode::Back || GameScene::_houseIndex != _houseIndex || _isLeaving) return;
  _isLeaving = true;
  GameScene::setLoading(GameScene::gameScene.get(), MapHouse, BackToMapSeconds);
}
