#include "game/framework/LevelBase.h"

#include "engine/actions/Actions.h"
#include "engine/input/KeyCode.h"
#include <cmath>

#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"

namespace {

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

eng::Node* hostChaHua() {
  LevelHost* host = LevelHost::get();
  return host ? host->chaHuaNode() : nullptr;
}

// The illustration counts as showing only once a level has put it on stage.
eng::Node* showingChaHua() {
  eng::Node* chaHua = hostChaHua();
  return chaHua && chaHua->isRunning() ? chaHua : nullptr;
}

void releaseChaHua() {
  if (LevelHost* host = LevelHost::get()) host->releaseChaHua();
  GameOther::RemoveLayerColor();
}

}  // namespace

LevelBase::TouchDown LevelBase::routeTouchDown(eng::Touch* touch) {
  if (!touch || getClickTargetNode() || getDropTargetNode()) return TouchDown::Refuse;
  if (_rules.menuWaitsForReady && !_isLevelReady) return TouchDown::Refuse;
  _savedTouch = *touch;
  _touchDownLocation = touch->getLocation();

  // The illustration covers the level, and under a banner the menu's back button comes down
  // over its close button: the close button answers first, and the touch goes no further (the
  // menu would take it for the back button).
  eng::Node* chaHua = showingChaHua();
  eng::Node* closeButton = chaHua ? chaHua->getChildByName(ChaHuaClose) : nullptr;
  const bool closing = chaHua && chaHua->getActionByTag(ChaHuaCloseTag) != nullptr;
  if (!closing && GameOther::getIsClickNode(closeButton, touch->getLocation())) {
    closeChaHua(chaHua, closeButton);
    return TouchDown::Refuse;
  }

  LevelHost* host = LevelHost::get();
  if (host && host->menuButton(touch, false)) return TouchDown::Claimed;

  if (chaHua) {
    if (_rules.missedChaHuaTouchToMenu) passToMenu(touch);
    return TouchDown::Refuse;
  }
  return _isLevelReady ? TouchDown::Tools : TouchDown::Refuse;
}

bool LevelBase::claimClickTarget(eng::Node* node, eng::Touch* touch) {
  setClickTargetNode(node);
  if (_rules.pressAndHold) decodeTouch();
  passToMenu(touch);
  return true;
}

void LevelBase::passToMenu(eng::Touch* touch) { setMenuLayerTouch(touch); }

void LevelBase::closeChaHua(eng::Node* chaHua, eng::Node* closeButton) {
  closeButton->runAction(eng::Sequence::create(eng::ScaleTo::create(CloseButtonSeconds, CloseButtonPressed),
                                               eng::ScaleTo::create(CloseButtonSeconds, 1.0f)));
  GameSoundManager::getInstance()->playEffect(ButtonSound);
  const bool atOnce = _rules.releasesChaHuaAtOnce;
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
  eng::Node* chaHua = hostChaHua();
  if (chaHua && !chaHua->getParent()) addChild(chaHua, z);
  GameOther::AddChaHua(_houseIndex, this);
  waitForChaHua();
}

void LevelBase::waitForChaHua() {
  schedule([this](float dt) { scheduleUpdate(dt); }, ChaHuaPollKey);
}

void LevelBase::scheduleUpdate(float) {
  if (hostChaHua() && !_isLevelReady) return;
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
bool LevelBase::liftsOnMove(eng::Touch* touch) {
  const float sideways = std::fabs(touch->getLocation().x - _touchDownLocation.x);
  switch (_rules.lift) {
    case LevelRules::Lift::AnyMove:
      return true;
    case LevelRules::Lift::SidewaysWithin:
      return sideways < _rules.liftSideways;
    case LevelRules::Lift::SidewaysBeyond:
      return sideways > _rules.liftSideways;
  }
  return true;
}
void LevelBase::decodeGameEffect(eng::Touch*) {}

void LevelBase::touchEnd(eng::Touch* touch) {
  if (getDropTargetNode()) onEnd(touch);
  setClickTargetNode(nullptr);
}

std::optional<bool> LevelBase::routedTouchDown(eng::Touch* touch) {
  switch (routeTouchDown(touch)) {
    case TouchDown::Refuse:
      return false;
    case TouchDown::Claimed:
      return true;
    case TouchDown::Tools:
      break;
  }
  return std::nullopt;
}

bool LevelBase::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (auto answer = routedTouchDown(touch)) return *answer;
  if (eng::Node* hit = hitTestTools(touch)) return claimClickTarget(hit, touch);
  passToMenu(touch);
  return false;
}

void LevelBase::onTouchMoved(eng::Touch* touch, eng::Event*) {
  if (!touch) return;
  const eng::Vec2 location = touch->getLocation();
  if (_rules.moved == LevelRules::Moved::AnyMove ||
      (location.x != _touchDownLocation.x && location.y != _touchDownLocation.y)) {
    _isMoved = true;
  }
  if (acceptsMove()) moveTouch(touch);
}

void LevelBase::onTouchEnded(eng::Touch* touch, eng::Event*) { touchEnd(touch); }

// A cancelled touch (the app going to the background, a system gesture) would otherwise leave
// the tool lifted and every later touch refused; it is released like a touch that lifts.
void LevelBase::onTouchCancelled(eng::Touch* touch, eng::Event*) {
  touchEnd(touch);
  if (_rules.cancel == LevelRules::Cancel::ReleaseAndFlyHome) onEnd(touch);
}

void LevelBase::onKeyReleased(int keyCode, eng::Event*) {
  if (keyCode != eng::KeyCode::Back || host::shownHouse() != _houseIndex) return;
  leaveLevel(House::Map, host::BackToMapSeconds);
}

bool LevelBase::leaveLevel(int houseType, int delaySeconds) {
  if (_isLeaving) return false;
  _isLeaving = true;
  host::setLoading(houseType, delaySeconds);
  return true;
}

bool LevelBase::fadeToHouse(int houseType, bool refresh, float seconds) {
  if (_isLeaving) return false;
  _isLeaving = true;
  if (LevelHost* host = LevelHost::get()) host->crossFadeTo(houseType, refresh, seconds);
  return true;
}
