// The bandage on the bumps, the anti-inflammatory spray on the wounds and the water on the mud.
#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/trip/LevelThree.h"
#include "game/levels/trip/LevelThreeNames.h"

using namespace levelthree;

namespace {

// Eight beats of two 0.2 s halves would take 3.2 s, but the bandage is taken off after 3.0 s, so
// its removal cuts the last beat short.
constexpr int PulseTimes = 8;
constexpr float PulseSeconds = 0.2f;
constexpr float PulseScale = 1.05f;
constexpr float BandageStaySeconds = 3.0f;
constexpr int BandageCopyZ = 2;
constexpr float FadeSeconds = 0.5f;
constexpr float BurstScale = 1.0f;

// A wound or mud spot clears in three steps; a step that is running is left to finish.
struct FadeStepRule {
  int from;
  int to;
  bool last;
};
constexpr FadeStepRule FadeSteps[] = {{255, 125, false}, {125, 75, false}, {75, 0, true}};

// The spray's mist leaves the nozzle, the water the shower head, this far from the finger
// (in design points, times the small scale).
constexpr float SprayTestLeft = 50;
constexpr float SprayTestDown = 20;
constexpr float MistLeft = 5;
constexpr float MistDown = 10;
constexpr float WaterLeft = 37;
constexpr float WaterDown = 20;
// The water spray's icon is turned 40 degrees; its nozzle lies along that slant.
constexpr float ShowerDegrees = 40;
constexpr float NozzleDrop = 40;
constexpr float Radians = 3.14159265f / 180;

// Copies first: a hit may remove a target before the walk is over.
std::vector<eng::RefPtr<eng::Node>> childrenOf(eng::Node* node) {
  // The RefPtr holds a child that leaves its parent during the walk, so the loops can go on
  // reading the list. A null node gives an empty list.
  std::vector<eng::RefPtr<eng::Node>> copy;
  if (!node) return copy;
  for (eng::Node* child : node->getChildren()) copy.emplace_back(child);
  return copy;
}

}  // namespace

// --- bandage -------------------------------------------------------------------------------

void LevelThree::toolsBingDai(eng::Touch* touch) {
  // A child's place in the bump group picks its bandage, so reordering the group in the layout
  // would pair bumps with other bandages. Once a bandage is on, bandageBump clears the drop
  // target, which ends this loop: one drag covers one bump even where two touch boxes overlap.
  eng::Node* bumps = _bodyItems.get() ? _bodyItems->getChildByName(Bumps) : nullptr;
  if (!bumps) return;
  const auto children = childrenOf(bumps);
  for (std::size_t i = 0; i < children.size() && getDropTargetNode(); ++i) {
    eng::Node* bump = children[i].get();
    eng::Node* target = getDropTargetNode();
    if (!GameOther::getIsClickRectNode(bump, touch->getLocation(),
                                       int(target->getContentSize().width), false)) {
      continue;
    }
    bandageBump(bump, int(i));
  }
}

void LevelThree::bandageBump(eng::Node* bump, int index) {
  MouthZhengChang(_boy.get());
  removeArrows();
  // Hidden, not removed: returnBandage still needs the bump's position for its burst 3 s later,
  // and a removal would shift the index of the children behind it.
  bump->setVisible(false);
  ++_bandageCount;
  onEndCallBackManural();

  // The walk counts from 0 and the names from 1, so the bump at index 1 gets "bingdai2".
  const std::string name = numbered(BandageWord, index + 1);
  eng::Node* bandage = bump->getParent() ? bump->getParent()->getChildByName(name) : nullptr;
  if (!bandage) return;
  bandage->setVisible(true);
  GameSoundManager::getInstance()->playEffect(StickSound);
  bandage->runAction(
      eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(PulseSeconds, PulseScale),
                                                eng::ScaleTo::create(PulseSeconds, 1.0f)),
                          PulseTimes));
  setClickTargetNode(nullptr);
  setDropTargetNode(nullptr);
  // Either node may be gone when the timer fires, and returnBandage accepts null for both. The
  // bandage's name is also the timer's key, which keeps the timer of "bingdai1" apart from that of
  // "bingdai2".
  eng::WeakRef<eng::Node> bumpRef(bump);
  eng::WeakRef<eng::Node> bandageRef(bandage);
  scheduleOnce(
      [this, bumpRef, bandageRef](float) { returnBandage(bumpRef.get(), bandageRef.get()); },
      BandageStaySeconds, name);
}

// The original bandage is removed here at once, while a copy on the tray layer makes the 0.3 s
// flight to the tool's place. The tool shows again when the copy arrives, or immediately if there
// is nothing to copy or no layer to fly on. The count was raised when the bandage went on; here it
// only decides whether the spray is due.
void LevelThree::returnBandage(eng::Node* bump, eng::Node* bandage) {
  eng::Node* tool = boxChild(Bandage);
  eng::Node* trayLayer = _trayLayer.get();
  if (auto* picture = dynamic_cast<eng::Sprite*>(bandage); picture && trayLayer && tool) {
    eng::Sprite* copy = GameOther::cloneSprite(picture);
    trayLayer->addChild(copy, BandageCopyZ);
    copy->setPosition(bandage->getPosition());
    eng::WeakRef<eng::Node> toolRef(tool);
    // The tool shows again before the copy goes: nothing after a removal runs.
    copy->runAction(eng::Sequence::create(eng::MoveTo::create(FlightSeconds, tool->getPosition()),
                                          eng::CallFunc::create([toolRef] {
                                            if (eng::Node* node = toolRef.get())
                                              node->setVisible(true);
                                          }),
                                          eng::RemoveSelf::create()));
  } else if (tool) {
    tool->setVisible(true);
  }
  if (bump) circleParticleEffect(_roleNode.get(), bump->getPosition(), BurstScale);
  NanGuo(_boy.get());
  if (bandage) bandage->removeFromParent();
  if (_bandageCount == TargetCount) {
    setToolOpen(Bandage, false);
    setToolOpen(Spray, true);
  }
}

// --- fading wounds and mud -------------------------------------------------------------------

void LevelThree::fadeStep(eng::Node* target, void (*finished)(LevelThree&, eng::Node*)) {
  // The tag marks a running step, so the many moves of one drag start nothing until it ends. A
  // first hit at 255 fades to 125, a later one takes 125 to 75, and a third takes 75 to 0 and
  // calls `finished`. Opacity is compared exactly: a target at 200 would match no row.
  if (!target || target->getActionByTag(FadeTag)) return;
  for (const FadeStepRule& step : FadeSteps) {
    if (target->getOpacity() != step.from) continue;
    eng::FiniteTimeAction* fade = eng::FadeTo::create(FadeSeconds, uint8_t(step.to));
    eng::Action* action = nullptr;
    if (step.last) {
      eng::WeakRef<LevelThree> self(this);
      eng::WeakRef<eng::Node> faded(target);
      action = target->runAction(
          eng::Sequence::create(fade, eng::CallFunc::create([self, faded, finished] {
                                  LevelThree* level = self.get();
                                  if (level && faded) finished(*level, faded.get());
                                })));
    } else {
      action = target->runAction(fade);
    }
    // On the last step the tag sits on the whole sequence, so the target still counts as fading up
    // to the `finished` call.
    action->setTag(FadeTag);
    return;
  }
}

// --- anti-inflammatory spray ---------------------------------------------------------------

void LevelThree::toolsXiaoYan(eng::Touch* touch) {
  eng::Node* wounds = _bodyItems.get() ? _bodyItems->getChildByName(Wounds) : nullptr;
  eng::Sprite* icon = getDropIcon();
  eng::Node* target = getDropTargetNode();
  if (!wounds || !icon || !target) return;
  const float ss = GameOther::getWindowSmallScale();
  const eng::Vec2 location = touch->getLocation();
  // With a small scale of 1 and an icon 100 high, a finger at (400, 300) tests the point (350,
  // 330): 50 to the left, and 50 - 20 up.
  const eng::Vec2 point(location.x - SprayTestLeft * ss,
                        location.y + icon->getContentSize().height / 2 - SprayTestDown * ss);
  const int box = int(target->getContentSize().height);
  for (const auto& woundRef : childrenOf(wounds)) {
    eng::Node* wound = woundRef.get();
    if (!getDropIcon()) break;
    if (!GameOther::getIsClickRectNode(wound, point, box, false)) continue;
    // Cleared on the first hit, so later moves go straight to the fade and neither add a second
    // mist nor start the loop again.
    if (_sprayFacePending) {
      _sprayFacePending = false;
      MouthZhengChang(_boy.get());
      // The mist stays on the icon and goes with it; it keeps its drawn size at any scale.
      eng::ParticleSystem* mist =
          eng::ParticleSystem::create(GameOther::getPlatformPlist(SprayParticle));
      icon->addChild(mist);
      mist->setPosition(icon->getContentSize().width * 0.5f - MistLeft * ss,
                        icon->getContentSize().height - MistDown * ss);
      mist->setScale(ss);
      // At a small scale of 0.5, a start size of 20 becomes 40, which the node's own scale draws
      // as 20 again.
      mist->setStartSize(mist->getStartSize() / ss);
      mist->setStartSizeVar(mist->getStartSizeVar() / ss);
      GameSoundManager::getInstance()->playLoopEffect(SprayLoop, true);
    }
    removeArrows();
    fadeStep(wound, [](LevelThree& level, eng::Node* node) { level.woundHealed(node); });
  }
}

// Runs from the end of the wound's own last fade. The burst reads the position first, because the
// node may be freed once it leaves its parent; nothing after the removal may use it.
void LevelThree::woundHealed(eng::Node* wound) {
  circleParticleEffect(_roleNode.get(), wound->getPosition(), BurstScale);
  wound->removeFromParent();
  ++_woundCount;
  if (_woundCount != TargetCount) return;
  // The spray is done even when it was let go during the last fade and has no icon to fly.
  setToolOpen(Spray, false);
  setToolOpen(Shower, true);
  stopSprayLoop();
  setClickTargetNode(nullptr);
  onDropEndBegin();
}

// --- water spray ---------------------------------------------------------------------------

void LevelThree::toolsPenTou(eng::Touch* touch) {
  // Here the water starts with the first move, whether or not mud is hit. The emitter is a child
  // of the level, not of the icon, so each move has to place it again and stopWater has to end it.
  eng::Node* mud = _bodyItems.get() ? _bodyItems->getChildByName(Mud) : nullptr;
  eng::Sprite* icon = getDropIcon();
  if (!mud || !icon) return;
  const eng::Size size = icon->getContentSize();
  const eng::Vec2 anchor = icon->getAnchorPoint();
  const float s = icon->getScale();
  const eng::Vec2 toParent = GameOther::getNodeToParentScale(icon);
  const float ss = GameOther::getWindowSmallScale();
  const float sine = std::sin(ShowerDegrees * Radians);
  const float cosine = std::cos(ShowerDegrees * Radians);
  const eng::Vec2 location = touch->getLocation();
  // The hit point, apart from where the water is drawn. For a 100 by 100 icon with a centred
  // anchor and scales of 1, the sine is 0.643 and the cosine 0.766: x goes left by 32.1 + 32.1 =
  // 64.3, and y down by 38.3 - 32.1 + 40 = 46.2.
  const eng::Vec2 nozzle(location.x - (size.width * (1 - anchor.y) * sine * toParent.x +
                                       size.width * anchor.x * sine * s),
                         location.y - (size.height * (1 - anchor.y) * cosine * toParent.y -
                                       size.height * anchor.x * sine * s + NozzleDrop));

  if (!_spraying) {
    _spraying = true;
    eng::ParticleSystem* water =
        eng::ParticleSystem::create(GameOther::getPlatformPlist(WaterParticle));
    water->setScale(GameOther::getWindwoWidthScale());
    addChild(water);
    water->resetSystem();
    _waterSpray = water;
    GameSoundManager::getInstance()->playLoopEffect(SprayLoop, true);
  }
  if (eng::ParticleSystem* water = _waterSpray.get()) {
    water->setPosition(location.x - WaterLeft * ss, location.y + size.height / 2 - WaterDown * ss);
  }

  const int box = int(size.width / 2);
  for (const auto& spotRef : childrenOf(mud)) {
    if (!getDropIcon()) break;
    if (!GameOther::getIsClickRectNode(spotRef.get(), nozzle, box, false)) continue;
    removeArrows();
    fadeStep(spotRef.get(), [](LevelThree& level, eng::Node* node) { level.mudWashed(node); });
  }
}

void LevelThree::mudWashed(eng::Node* spot) {
  circleParticleEffect(_roleNode.get(), spot->getPosition(), BurstScale);
  spot->removeFromParent();
  ++_mudCount;
  if (_mudCount != TargetCount) return;
  setToolOpen(Shower, false);
  setToolOpen(Needle, true);
  stopWater();
  stopSprayLoop();
  setClickTargetNode(nullptr);
  onDropEndBegin();
}

// Ends the picture of the water but not its sound; a caller that ends the spraying needs
// stopSprayLoop as well.
void LevelThree::stopWater() {
  _spraying = false;
  if (eng::ParticleSystem* water = _waterSpray.get()) {
    // The drops in the air fall on; the emitter goes with the last of them.
    water->stopSystem();
    water->setAutoRemoveOnFinish(true);
  }
  // With the old emitter let go, the next drag makes a new one and does not pull the falling drops
  // along.
  _waterSpray.reset();
}

void LevelThree::stopSprayLoop() { GameSoundManager::getInstance()->stopLoopEffect(SprayLoop); }
