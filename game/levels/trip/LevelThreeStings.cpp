// The tweezers pull the stings one at a time and drop them into a tray that slides in from the
// right; the tray leaves again once the sting is in.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/trip/LevelThree.h"
#include "game/levels/trip/LevelThreeNames.h"

using namespace levelthree;

namespace {

// The stings' own places on the boy, for a sting the tweezers let go of.
constexpr eng::Vec2 StingHomes[LevelThree::TargetCount] = {
    {375, 636}, {579.98f, 495.44f}, {632, 381}};
constexpr eng::Vec2 TrayStop{655.5f, 111};
constexpr eng::Vec2 TrayArrow{600.5f, 111};
constexpr float TrayInSeconds = 0.2f;
constexpr float TrayOutSeconds = 0.5f;
// The sting lifts for 0.2 s and drops for 0.2 s, so it lands 0.4 s after the hit and the tray
// leaves 0.1 s later.
constexpr float TrayLeaveDelay = 0.5f;
constexpr float StingHomeSeconds = 0.2f;
constexpr eng::Vec2 StingLift{5, 5};
constexpr float StingLiftSeconds = 0.2f;
constexpr float StingDropSeconds = 0.2f;
// The held sting hangs above the tips, along the tweezers' diagonal.
constexpr float Diagonal = 0.70710677f;
constexpr float HangOffset = 15;
constexpr const char* TrayLeaveKey = "panziMoveout";
constexpr int TrayLeaveTag = 3304;

eng::Node* firstChild(eng::Node* node) {
  return node && !node->getChildren().empty() ? node->getChildren().front() : nullptr;
}

}  // namespace

// One move works in this order: pull a sting if none is held, then test the held one against the
// tray, and failing that let it follow the finger. The held sting stays a child of its group on
// the boy throughout.
void LevelThree::toolsNieZi(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  // One tray hit per sting: while it flies in, the tweezers neither pull nor drop.
  if (!icon || _stingLanding) return;
  eng::Node* stings = _bodyItems.get() ? _bodyItems->getChildByName(Stings) : nullptr;
  eng::Node* tipBox = icon->getChildByName(TweezerTip);
  const float half = tipBox ? tipBox->getContentSize().width / 2 : 0;
  const eng::Vec2 location = touch->getLocation();
  // The tip lies up and to the left of the finger: with a tip box 40 wide and a scale of 1, a
  // finger at (500, 400) gives (480, 420).
  const eng::Vec2 tip(location.x - half * icon->getScaleX(), location.y + half * icon->getScaleY());

  for (int i = 1; i <= TargetCount && stings; ++i) {
    eng::Node* sting = stings->getChildByName(numbered(Stings, i));
    if (!sting || _heldSting) continue;
    if (!GameOther::getIsClickRectNode(sting, tip, int(half), false)) continue;
    pullSting(sting, icon);
    eng::Node* tray = _tray.get();
    const bool leaving = tray && tray->getActionByTag(TrayLeaveTag);
    // A tray that is already in and staying needs no slide, so the move ends here and the sting
    // starts to follow on the next one.
    if (!tray || (tray->isVisible() && !leaving)) return;
    // A tray on its way out turns back from where it is.
    if (!tray->isVisible())
      tray->setPositionX(_trayHome.x + tray->getContentSize().width * tray->getScaleX());
    tray->setVisible(true);
    // This also drops the Hide that ends a leaving slide, which would otherwise make the tray
    // vanish under the new sting.
    tray->stopAllActions();
    tray->runAction(eng::EaseBackIn::create(eng::MoveTo::create(TrayInSeconds, TrayStop)));
    arrowAt(_roleNode.get(), TrayArrow);
  }

  eng::Node* held = _heldSting.get();
  if (!held) return;
  eng::Node* tray = _tray.get();
  eng::Node* target = getDropTargetNode();
  const int trayBox = target ? int(target->getContentSize().height) : 0;
  if (tray && GameOther::getIsClickRectNode(tray, tip, trayBox, false)) {
    dropStingInTray(held);
    return;
  }
  eng::Node* first = firstChild(icon);
  const float w = first ? first->getContentSize().width : 0;
  // With a first child 100 wide and a scale of 1, half the width along the diagonal is 35.4, so
  // the sting hangs 20.4 left of the finger and 50.4 above it.
  const eng::Vec2 hang(location.x - (w * 0.5f * Diagonal - HangOffset) * icon->getScaleX(),
                       location.y + (w * 0.5f * Diagonal + HangOffset) * icon->getScaleY());
  if (eng::Node* parent = held->getParent()) held->setPosition(parent->convertToNodeSpace(hang));
}

void LevelThree::pullSting(eng::Node* sting, eng::Sprite* icon) {
  MouthZhengChang(_boy.get());
  removeArrows();
  if (eng::Node* tips = icon->getChildByName(TweezerTips)) tips->setVisible(false);
  GameSoundManager::getInstance()->playEffect(PullSound);
  // A sting still on its way home stops there and comes along.
  sting->stopAllActions();
  _heldSting = sting;
  // The tray stays for this sting.
  cancelTrayLeave();
}

void LevelThree::dropStingInTray(eng::Node* sting) {
  removeArrows();
  eng::Node* tray = _tray.get();
  eng::Node* inTray = firstChild(tray);
  eng::Node* parent = sting->getParent();
  // The target is the place of the tray's first child, converted from the tray's space to that of
  // the sting's parent. Without such a child the sting lifts and comes back down where it was.
  eng::Vec2 drop = sting->getPosition();
  if (inTray && parent)
    drop = parent->convertToNodeSpace(tray->convertToWorldSpace(inTray->getPosition()));
  _stingLanding = true;
  eng::WeakRef<LevelThree> self(this);
  eng::WeakRef<eng::Node> landing(sting);
  sting->runAction(eng::Sequence::create(eng::MoveBy::create(StingLiftSeconds, StingLift),
                                         eng::MoveTo::create(StingDropSeconds, drop),
                                         eng::CallFunc::create([self, landing] {
                                           LevelThree* level = self.get();
                                           if (level && landing) level->landSting(landing.get());
                                         })));
  scheduleTrayLeave(TrayLeaveDelay);
}

void LevelThree::landSting(eng::Node* sting) {
  _stingLanding = false;
  if (_heldSting.get() == sting) _heldSting.reset();
  // Has to come before checkStingsDone, which counts the children left in the group to tell
  // whether the tweezers are finished.
  sting->removeFromParent();
  GameSoundManager::getInstance()->playEffect(StickSound);
  if (eng::Node* inTray = firstChild(_tray.get())) inTray->setVisible(true);
  if (eng::Sprite* icon = getDropIcon()) {
    if (eng::Node* tips = icon->getChildByName(TweezerTips)) tips->setVisible(true);
  }
  setClickTargetNode(nullptr);
  onDropEndBegin();
  checkStingsDone();
}

void LevelThree::checkStingsDone() {
  eng::Node* stings = _bodyItems.get() ? _bodyItems->getChildByName(Stings) : nullptr;
  // A missing group counts as finished too, so the bandage still opens.
  if (stings && stings->getChildrenCount() > 0) return;
  setToolOpen(Tweezers, false);
  setToolOpen(Bandage, true);
}

void LevelThree::sendStingHome(eng::Node* sting) {
  _heldSting.reset();
  for (int i = 1; i <= TargetCount; ++i) {
    // The number in the name picks the home: "mifengci2" flies back to StingHomes[1].
    if (sting->getName() != numbered(Stings, i)) continue;
    sting->stopAllActions();
    sting->runAction(eng::MoveTo::create(StingHomeSeconds, StingHomes[i - 1]));
  }
  if (eng::Sprite* icon = getDropIcon()) {
    if (eng::Node* tips = icon->getChildByName(TweezerTips)) tips->setVisible(true);
  }
  scheduleTrayLeave(StingHomeSeconds);
}

void LevelThree::scheduleTrayLeave(float delay) {
  cancelTrayLeave();
  scheduleOnce(
      [this](float) {
        panziMoveout();
        removeArrows();
      },
      delay, TrayLeaveKey);
}

void LevelThree::cancelTrayLeave() {
  if (isScheduled(TrayLeaveKey)) unschedule(TrayLeaveKey);
}

void LevelThree::panziMoveout() {
  eng::Node* tray = _tray.get();
  // A sting on its way in lands first; its own drop asked for the tray to leave after it.
  if (!tray || !tray->isVisible() || _stingLanding) return;
  if (eng::Node* held = _heldSting.get()) sendStingHome(held);
  // sendStingHome has just set a timer for the tray to leave; as the tray leaves now, that timer
  // must go, or it would start the slide a second time.
  cancelTrayLeave();
  tray->stopAllActions();
  // This child is hidden again only after the tray is out of view, so the next sting finds the
  // tray empty.
  eng::WeakRef<eng::Node> inTray(firstChild(tray));
  const eng::Vec2 away(_trayHome.x + tray->getContentSize().width * tray->getScaleX(), _trayHome.y);
  eng::Action* leave = tray->runAction(
      eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(TrayOutSeconds, away)),
                            eng::Hide::create(), eng::CallFunc::create([inTray] {
                              if (eng::Node* node = inTray.get()) node->setVisible(false);
                            })));
  // The tray stays visible while it slides out; this tag is how toolsNieZi tells it from a resting
  // one and turns it back.
  leave->setTag(TrayLeaveTag);
}
