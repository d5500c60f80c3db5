// The five tools of the fire rescue: what each does while it is dragged over its target, in the
// order the box opens them.
#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/levels/rescue/LevelFour.h"
#include "game/levels/rescue/LevelFourNames.h"

using namespace levelfour;

namespace {

// Runs the five steps of the rescue while a tool is dragged: each tool's method turns the finger's
// position into the point where the tool works, tests that point against its targets and starts a
// timed change on a hit. A change can finish after the finger has let go, so the action callbacks
// that need the level hold it weakly and check it first. Step counts for the fires and dust spots,
// and totals of removed spots and blisters, carry the progress from one drag to the next. A
// finished step greys its tool in the box and ungreys the next one, from the extinguisher through
// mask, towel and syringe to the dress.
constexpr float StepSeconds = 0.5f;
// Marks the shrinking action on a fire or a dust spot, so that stepping() can tell whether the
// last step is still running.
constexpr int StepTag = 4102;
// A fire goes 1 → 0.75 → 0.5 → 0.25 → 0; a dust spot 1 → 0.75 → 0.5 → 0.
constexpr float FireScales[] = {0.75f, 0.5f, 0.25f, 0.0f};
constexpr float DustScales[] = {0.75f, 0.5f, 0.0f};
// Counted from the tables, so a scale added there lengthens the work by itself. Four steps of half
// a second put a fire out in 2 seconds at best, three wipe a spot away in 1.5.
constexpr int FireSteps = int(std::size(FireScales));
constexpr int DustSteps = int(std::size(DustScales));
constexpr float SparkleScale = 1;
// The spray comes out of the bottle half its width left of the finger and 0.3 of its height up.
constexpr float SprayRise = 0.3f;

constexpr float MistFadeSeconds = 2;
constexpr float MaskSeconds = 6;
constexpr const char* MaskOffKey = "takeMaskOff";
constexpr float MaskFlightSeconds = 0.3f;
constexpr int MaskCopyZ = 2;
constexpr float FlushFadeSeconds = 0.5f;

// The needle's point sits 5 scaled points left of and below the finger.
constexpr float NeedleInset = 5;
constexpr float LandingSeconds = 0.5f;
constexpr int SyringeHintAnimation = 0;
constexpr float PressSeconds = 1;
// Heights inside the large syringe: a press lowers the plunger by 17, from 459.5 to 442.5, and
// finishInjection() puts it back for the next blister.
constexpr float PlungerPressedY = 442.5f;
constexpr float PlungerRestY = 459.5f;
constexpr float LiquidPressedScaleY = 0.5f;
// Keep this at least as long as PressSeconds, or the syringe flies home while its plunger and the
// blister are still changing.
constexpr float SyringeRestSeconds = 1;
constexpr float SyringeHomeSeconds = 0.2f;
// The character layout's node with this tag goes when the first injection starts (when there is
// one).
constexpr int HiddenByInjectionTag = 0;

constexpr float DressPopSeconds = 0.2f;
// Also the delay before changeDress(), so the dress is swapped when the turn is over.
constexpr float DressTurnSeconds = 0.5f;
constexpr float DressTurnDegrees = 360;
constexpr const char* DressOnKey = "changeDress";

// The drop icon's size as it is drawn, against its own content.
eng::Vec2 iconScale(eng::Node* icon) { return GameOther::getNodeToParentScale(icon); }

// The side is cut to a whole number: 37.5 is tested as 37.
bool hits(eng::Node* node, const eng::Vec2& point, float side) {
  return GameOther::getIsClickRectNode(node, point, static_cast<int>(side), false);
}

// While this is true the many moves of a drag count as one step; without it a single wipe would
// use up all the steps at once.
bool stepping(eng::Node* node) { return node && node->getActionByTag(StepTag); }

eng::Node* parentOf(eng::Node* node) { return node ? node->getParent() : nullptr; }

}  // namespace

// ---- the extinguisher ----

void LevelFour::toolsMieHuoqi(eng::Touch* touch) {
  // Runs on each move of the drag. The icon carries the nozzle and the two spray pictures, while
  // the bottle is measured on the drop target.
  eng::Sprite* icon = getDropIcon();
  eng::Node* target = getDropTargetNode();
  if (!icon || !target || !touch) return;
  eng::Node* bottle = target->getChildByName(Bottle);
  eng::Node* nozzle = icon->getChildByName(Nozzle);
  const eng::Vec2 scale = iconScale(icon);
  const float small = GameOther::getWindowSmallScale();
  eng::Vec2 spray = touch->getLocation();
  if (bottle) {
    const eng::Size size = bottle->getContentSize();
    // With a bottle of 100 by 200, an icon scale of 1 and a window scale of 0.5, the spray point
    // lies 25 left of the finger and 30 above it.
    spray +=
        eng::Vec2(-size.width / 2 * scale.x * small, SprayRise * size.height * scale.y * small);
  }
  const float side = nozzle ? nozzle->getContentSize().width : 0;

  // One move sprays one fire at most: where both areas are hit, the first one in the list gets the
  // step.
  for (int i = 0; i < FireCount; ++i) {
    eng::Node* fire = getFire(i);
    if (fire && hits(findRole(FireAreas[i]), spray, side)) {
      sprayFire(i, fire, nozzle);
      return;
    }
  }
  // Reached when the spray is on neither burning fire: the emitter stops and the idle picture
  // comes back.
  stopSpray();
  if (eng::Node* idle = icon->getChildByName(SprayIdle)) idle->setVisible(true);
  if (eng::Node* jet = icon->getChildByName(SprayJet)) jet->setVisible(false);
  // Both fires are gone while the extinguisher is still held, so it is sent home from here. The
  // box tools change when it arrives, in onDropEndCallBack(), which reads _fireBurning.
  if (!getFire(0) && !getFire(1)) {
    GameSoundManager::getInstance()->stopLoopEffect(ExtinguisherLoop);
    setClickTargetNode(nullptr);
    onDropEndBegin();
    setClickTargetNode(nullptr);
    _fireBurning = false;
  }
}

// Keeps sound, emitter and picture going on each move over a fire, but shrinks the fire only when
// its last step has ended.
void LevelFour::sprayFire(int index, eng::Node* fire, eng::Node* nozzle) {
  removeHint();
  GameSoundManager::getInstance()->playLoopEffect(ExtinguisherLoop, true);
  // One emitter for as long as the spray stays on the fires, not one more on every move.
  eng::ParticleSystem* effect = _sprayEffect.get();
  // An emitter hanging on another nozzle, such as one from an earlier drag, is not taken over;
  // this nozzle gets its own.
  if (effect && effect->getParent() != nozzle) effect = nullptr;
  if (!effect && nozzle) {
    effect = eng::ParticleSystem::create(GameOther::getPlatformPlist(SprayParticles));
    eng::Sprite* icon = getDropIcon();
    const eng::Size n = nozzle->getContentSize();
    const eng::Size i = icon ? icon->getContentSize() : eng::Size();
    nozzle->addChild(effect);
    effect->setPosition(n.width / 2 - i.width / 2, n.height / 2 + SprayRise * i.height);
    // As the effect layer does it: the emitter follows the window, each particle keeps its size.
    const float small = GameOther::getWindowSmallScale();
    effect->setScale(small);
    // At a window scale of 0.5 a start size of 40 becomes 80, and drawn at half scale it is 40
    // again. The window scale must not be zero.
    effect->setStartSize(effect->getStartSize() / small);
    effect->setStartSizeVar(effect->getStartSizeVar() / small);
    _sprayEffect = effect;
  } else if (effect && !effect->isActive()) {
    effect->resetSystem();
  }
  if (eng::Sprite* icon = getDropIcon()) {
    if (eng::Node* idle = icon->getChildByName(SprayIdle)) idle->setVisible(false);
    if (eng::Node* jet = icon->getChildByName(SprayJet)) jet->setVisible(true);
  }
  // The face changes on the first hit only; onVirtualDropEnd() arms it again for the next drag
  // with the extinguisher.
  if (_sprayFacePending) {
    normal();
    _sprayFacePending = false;
  }
  // The second test keeps the index inside FireScales, even if the fire is still there after its
  // last step.
  if (stepping(fire) || _fireSteps[index] >= FireSteps) return;
  // The count goes up when a step starts, not when it ends. Steps 0, 1 and 2 shrink the fire to
  // 0.75, 0.5 and 0.25; step 3 takes it to 0 and then calls putOutFire().
  const int step = _fireSteps[index]++;
  eng::Action* action = nullptr;
  if (step + 1 < FireSteps) {
    action = fire->runAction(eng::ScaleTo::create(StepSeconds, FireScales[step]));
  } else {
    eng::WeakRef<LevelFour> self(this);
    action = fire->runAction(eng::Sequence::create(
        eng::ScaleTo::create(StepSeconds, FireScales[step]), eng::CallFunc::create([self, index] {
          if (LevelFour* level = self.get()) level->putOutFire(index);
        })));
  }
  action->setTag(StepTag);
}

void LevelFour::putOutFire(int index) {
  eng::Node* fire = getFire(index);
  if (!fire) return;
  // The sparkle needs the fire's parent and position, so it comes before the removal.
  circleParticleEffect(fire->getParent(), fire->getPosition(), SparkleScale);
  fire->removeFromParent();
  // Stops the loop even if the other fire still burns; the next hit in sprayFire() starts it
  // again.
  GameSoundManager::getInstance()->stopLoopEffect(ExtinguisherLoop);
  finishFiresIfOut();
}

// The last fire can go out after the finger has let go: the step closes then, not on some later
// move of an extinguisher nobody holds any more.
void LevelFour::finishFiresIfOut() {
  if (getFire(0) || getFire(1)) return;
  _fireBurning = false;
  eng::Node* target = getDropTargetNode();
  // With the extinguisher still in hand the box is left alone, since onDropEndCallBack() makes the
  // same change once the tool is home.
  if (target && target->getName() == ExtinguisherInHand) return;
  eng::Node* extinguisher = getTool(ExtinguisherTool);
  // A grey extinguisher means the step is already closed, so the mask is not opened a second time.
  if (isGrey(extinguisher)) return;
  setGrey(extinguisher, true);
  setGrey(getTool(MaskTool), false);
}

// Forgetting the emitter makes the next hit create a fresh one.
void LevelFour::stopSpray() {
  if (eng::ParticleSystem* effect = _sprayEffect.get()) effect->stopSystem();
  _sprayEffect.reset();
}

// ---- the oxygen mask ----

void LevelFour::toolsYangQiZhao(eng::Touch* touch) {
  eng::Node* target = getDropTargetNode();
  if (!target || !touch || !getDropIcon()) return;
  // The hit area is as wide as the mask itself. A miss changes nothing, and the drag goes on.
  if (!hits(findRole(MaskArea), touch->getLocation(), target->getContentSize().width)) return;
  GameSoundManager* sound = GameSoundManager::getInstance();
  sound->playEffect(StickSound);
  sound->playEffect(MaskSound);
  removeHint();
  normal();
  applyMask();
  onEndCallBackManural();
  setClickTargetNode(nullptr);
}

// Shows the mask on the face and sets the timer that ends the step. If the mask node is missing no
// timer is set, and the towel is not opened.
void LevelFour::applyMask() {
  eng::Node* things = findRole(BodyThings);
  eng::Node* mask = things ? things->getChildByName(MaskOnFace) : nullptr;
  if (!mask) return;
  mask->setVisible(true);
  if (auto* mist = dynamic_cast<eng::Sprite*>(mask->getChildByName(Mist))) {
    eng::WeakRef<eng::Sprite> weak(mist);
    auto picture = [weak](const char* file) {
      return eng::CallFunc::create([weak, file] {
        if (eng::Sprite* m = weak.get()) {
          // The texture changes while the picture is clear, as the fade before it has ended at 0;
          // opacity 0 also gives the first picture a clean start.
          m->setTexture(file);
          m->setOpacity(0);
        }
      });
    };
    // One round takes four fades of 2 seconds, 8 in all. The mask comes off after 6, when the
    // first picture has come and gone and the second is fully in.
    mist->runAction(eng::RepeatForever::create(eng::Sequence::create(
        picture(MistPictures[0]), eng::FadeIn::create(MistFadeSeconds),
        eng::FadeOut::create(MistFadeSeconds), picture(MistPictures[1]),
        eng::FadeIn::create(MistFadeSeconds), eng::FadeOut::create(MistFadeSeconds))));
  }
  scheduleOnce([this](float) { takeMaskOff(); }, MaskSeconds, MaskOffKey);
}

void LevelFour::takeMaskOff() {
  eng::Node* things = findRole(BodyThings);
  eng::Node* mask = things ? things->getChildByName(MaskOnFace) : nullptr;
  if (!mask) return;
  if (eng::Node* mist = mask->getChildByName(Mist)) {
    // The mist repeats forever, so it has to be stopped here by hand.
    mist->stopAllActions();
    mist->setVisible(false);
  }
  auto* picture = dynamic_cast<eng::Sprite*>(mask->getChildByName(MaskPicture));
  eng::Node* boxMask = getTool(MaskTool);
  // The picture is removed below, so a second call finds none and starts no second flight.
  if (picture) {
    // Placed through window points: the small-scale sum of the layout's positions lands beside
    // the face on a window that is not 3:4.
    eng::Sprite* copy = GameOther::cloneSprite(picture);
    const eng::Vec2 scale = GameOther::getNodeToParentScale(picture);
    // The copy hangs on the level and not on the face, so it needs the picture's whole scale to
    // look the same size.
    copy->setScale(scale.x, scale.y);
    addChild(copy, MaskCopyZ);
    copy->setPosition(inLevel(picture));
    picture->removeFromParent();
    sad();
    eng::WeakRef<LevelFour> self(this);
    // Without a mask in the box the copy stays where it is for the flight time, and the towel is
    // still opened afterwards.
    const eng::Vec2 home = boxMask ? inLevel(boxMask) : copy->getPosition();
    // The level's part runs before the copy removes itself: removal stops what follows it.
    copy->runAction(eng::Sequence::create(
        eng::MoveTo::create(MaskFlightSeconds, home), eng::CallFunc::create([self] {
          LevelFour* level = self.get();
          if (!level) return;
          level->sad();
          if (eng::Node* tool = level->getTool(MaskTool)) {
            tool->setVisible(true);
            setGrey(tool, true);
          }
          setGrey(level->getTool(TowelTool), false);
          if (eng::Node* flush = level->findRole(Flush)) {
            flush->runAction(eng::FadeTo::create(FlushFadeSeconds, 0));
          }
        }),
        eng::RemoveSelf::create()));
  }
}

// ---- the towel ----

void LevelFour::toolsMaoJin(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  if (!icon || !touch || !_towelActive) return;
  const eng::Vec2 scale = iconScale(icon);
  const eng::Size size = icon->getContentSize();
  // The towel wipes with the middle of its upper edge: at a height of 100, an anchor of 0.5 and a
  // scale of 1 that is 50 above the finger.
  const eng::Vec2 wipe =
      touch->getLocation() + eng::Vec2(0, size.height * (1 - icon->getAnchorPoint().y) * scale.y);
  const float side = static_cast<float>(static_cast<int>(size.width / 2));
  // The level's own list of the spots: a spot that vanishes leaves its holder while this walks.
  for (const auto& entry : _dustSteps) {
    // wipeDust() clears the flag when a spot starts its last step, so the spots after it are left
    // for a later drag.
    if (!_towelActive) break;
    eng::Node* spot = entry.first.get();
    if (spot && spot->getParent() && hits(spot, wipe, side)) wipeDust(spot);
  }
}

// Does for a spot what sprayFire() does for a fire, but the last step also takes the towel out of
// use until onDropEndCallBack() frees it again.
void LevelFour::wipeDust(eng::Node* spot) {
  GameSoundManager::getInstance()->playLoopEffect(TowelLoop, true);
  removeHint();
  if (_towelFacePending) {
    normal();
    _towelFacePending = false;
  }
  if (stepping(spot)) return;
  int* steps = nullptr;
  for (auto& entry : _dustSteps) {
    if (entry.first.get() == spot) steps = &entry.second;
  }
  if (!steps || *steps >= DustSteps) return;
  // Steps 0 and 1 shrink the spot to 0.75 and 0.5; step 2 takes it to 0 and removes it.
  const int step = (*steps)++;
  eng::Action* action = nullptr;
  if (step + 1 < DustSteps) {
    action = spot->runAction(eng::ScaleTo::create(StepSeconds, DustScales[step]));
  } else {
    _towelActive = false;
    eng::WeakRef<LevelFour> self(this);
    eng::WeakRef<eng::Node> weakSpot(spot);
    action = spot->runAction(eng::Sequence::create(
        eng::ScaleTo::create(StepSeconds, DustScales[step]),
        eng::CallFunc::create([self, weakSpot] {
          LevelFour* level = self.get();
          eng::Node* gone = weakSpot.get();
          if (!level || !gone) return;
          if (eng::Node* role = level->getRoleNode()) {
            eng::Node* parent = gone->getParent();
            // The sparkle goes on the character and not on the spot's holder, so the position is
            // carried over through world points.
            const eng::Vec2 world =
                parent ? parent->convertToWorldSpace(gone->getPosition()) : gone->getPosition();
            level->circleParticleEffect(role, role->convertToNodeSpace(world), SparkleScale);
          }
          gone->removeFromParent();
          // Counted before the towel starts home, because finishTowelIfDone() reads the total when
          // it arrives.
          ++level->_dustCount;
          level->setClickTargetNode(nullptr);
          level->onDropEndBegin();
          // The finger may have let go before the spot was gone: then no return of the towel
          // is left to close the step.
          eng::Node* target = level->getDropTargetNode();
          if (!target || target->getName() != TowelTool) level->finishTowelIfDone();
        })));
  }
  action->setTag(StepTag);
}

void LevelFour::finishTowelIfDone() {
  eng::Node* towel = getTool(TowelTool);
  // The grey test lets the fireworks run once, though both the last spot and the towel's return
  // can call this.
  if (_dustCount < DustCount || isGrey(towel)) return;
  setGrey(towel, true);
  setGrey(getTool(SyringeTool), false);
  yanhuaParticleEffect(this, windowCentre());
}

// ---- the syringe ----

void LevelFour::toolsZhenTou(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  eng::Node* target = getDropTargetNode();
  if (!icon || !target || !touch || !_syringeFree) return;
  const eng::Vec2 scale = iconScale(icon);
  // Starts from the icon's right edge. With a width of 80, a scale of 1 and the anchor at 0.5 the
  // point lies 35 right of the finger and 5 below it; with the anchor at 1 it lies 5 left.
  const eng::Vec2 needle =
      touch->getLocation() +
      eng::Vec2(icon->getContentSize().width * (1 - icon->getAnchorPoint().x) * scale.x -
                    NeedleInset * scale.y,
                -NeedleInset * scale.y);
  eng::Node* rear = target->getChildByName(SyringeRear);
  const float side = rear ? rear->getContentSize().height : 0;
  eng::Node* blisters = findRole(BlisterHolder);
  if (!blisters) return;
  for (eng::Node* blister : blisters->getChildren()) {
    if (hits(blister, needle, side)) {
      landSyringe(blister);
      return;
    }
  }
}

// Swaps the dragged icon for the large syringe at the same place and lets it glide onto the
// blister. The plunger can be pressed only after the landing.
void LevelFour::landSyringe(eng::Node* blister) {
  eng::Node* big = findBigTool(BigSyringe);
  eng::Node* layer = parentOf(big);
  eng::Sprite* icon = getDropIcon();
  if (!big || !layer || !icon) return;
  removeHint();
  // Until finishInjection() sets it again, toolsZhenTou() ignores moves and onDropEndBegin() sends
  // no icon home.
  _syringeFree = false;
  big->setPosition(layer->convertToNodeSpace(convertToWorldSpace(icon->getPosition())));
  big->setVisible(true);
  // The tag is how inject() finds this blister again, so the blisters need tags of their own.
  big->setTag(blister->getTag());
  onEndCallBackManural();
  setClickTargetNode(nullptr);
  const eng::Vec2 at =
      layer->convertToNodeSpace(blister->getParent()->convertToWorldSpace(blister->getPosition()));
  eng::WeakRef<LevelFour> self(this);
  big->runAction(eng::Sequence::create(
      eng::MoveTo::create(LandingSeconds, at), eng::CallFunc::create([self] {
        LevelFour* level = self.get();
        if (!level) return;
        GameSoundManager::getInstance()->playEffect(StickSound);
        if (eng::Node* hint = level->findBigTool(SyringeHint)) {
          hint->runAction(eng::Animate::create(GameOther::createAnimation(SyringeHintAnimation)));
        }
        level->_plungerReady = true;
      })));
}

void LevelFour::inject() {
  eng::Node* big = findBigTool(BigSyringe);
  eng::Node* layer = parentOf(big);
  eng::Node* blisters = findRole(BlisterHolder);
  eng::Node* blister = blisters && big ? blisters->getChildByTag(big->getTag()) : nullptr;
  if (!big || !layer) return;
  if (eng::Node* plunger = big->getChildByName(Plunger)) {
    plunger->runAction(
        eng::MoveTo::create(PressSeconds, eng::Vec2(plunger->getPositionX(), PlungerPressedY)));
  }
  if (eng::Node* liquid = big->getChildByName(Liquid)) {
    liquid->runAction(eng::ScaleTo::create(PressSeconds, 1, LiquidPressedScaleY));
  }
  eng::Node* role = _roleNode.get();
  if (eng::Node* hidden = role ? role->getChildByTag(HiddenByInjectionTag) : nullptr)
    hidden->setVisible(false);
  normal();
  if (blister) blister->runAction(eng::FadeTo::create(PressSeconds, 0));
  eng::Node* syringe = getTool(SyringeTool);
  // If the box has no syringe, the large one stays where it is and the injection still ends
  // normally.
  eng::Vec2 home = big->getPosition();
  if (syringe) {
    syringe->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    home = layer->convertToNodeSpace(
        syringe->getParent()->convertToWorldSpace(syringe->getPosition()));
  }
  eng::WeakRef<LevelFour> self(this);
  eng::WeakRef<eng::Node> weakBlister(blister);
  big->runAction(eng::Sequence::create(eng::DelayTime::create(SyringeRestSeconds),
                                       eng::MoveTo::create(SyringeHomeSeconds, home),
                                       eng::CallFunc::create([self, weakBlister] {
                                         if (LevelFour* level = self.get())
                                           level->finishInjection(weakBlister.get());
                                       })));
}

// Without a blister nothing is counted, but the syringe is still put back and freed.
void LevelFour::finishInjection(eng::Node* blister) {
  if (blister) {
    if (eng::Node* role = _roleNode.get()) {
      const eng::Vec2 world = blister->getParent()->convertToWorldSpace(blister->getPosition());
      circleParticleEffect(role, role->convertToNodeSpace(world), SparkleScale);
    }
  }
  sad();
  eng::Node* big = findBigTool(BigSyringe);
  if (big) big->setVisible(false);
  eng::Node* syringe = getTool(SyringeTool);
  if (syringe) syringe->setVisible(true);
  if (blister) {
    blister->removeFromParent();
    ++_blisterCount;
  }
  // The last blister closes the syringe and opens the dress; before that the syringe stays open
  // for another round.
  if (_blisterCount == BlisterCount) {
    setGrey(syringe, true);
    setGrey(getTool(DressTool), false);
  }
  _syringeFree = true;
  if (big) {
    // Reset after the large syringe is hidden, so the jump back is not seen.
    if (eng::Node* plunger = big->getChildByName(Plunger)) plunger->setPositionY(PlungerRestY);
    if (eng::Node* liquid = big->getChildByName(Liquid)) liquid->setScale(1);
  }
}

// ---- the dress ----

void LevelFour::toolsDress(eng::Touch* touch) {
  eng::Sprite* icon = getDropIcon();
  eng::Node* target = getDropTargetNode();
  if (!touch || !target) return;
  eng::Node* mended = findRole(MendedDress);
  // Done on each move, before the hit test; on a hit the scale is set to 0 below and grows from
  // there.
  if (mended && icon) mended->setScale(icon->getScaleX(), icon->getScaleY());
  if (!_dressPending || !icon) return;
  if (!hits(findRole(DressSlot), touch->getLocation(), target->getContentSize().width)) return;
  GameSoundManager::getInstance()->playEffect(StickSound);
  // Cleared before the drag is ended: onDropEndBegin() sends no dress icon home once this is
  // false.
  _dressPending = false;
  removeHint();
  target->setVisible(true);
  target->setScale(0);
  target->runAction(eng::ScaleTo::create(DressPopSeconds, 1));
  setGrey(target, true);
  setClickTargetNode(nullptr);
  onEndCallBackManural();
  if (mended) {
    mended->setScale(0);
    mended->setVisible(true);
    // One full turn while the dress grows from nothing, both in half a second.
    mended->runAction(eng::Spawn::create({eng::RotateBy::create(DressTurnSeconds, DressTurnDegrees),
                                          eng::ScaleTo::create(DressTurnSeconds, 1)}));
  }
  scheduleOnce([this](float) { changeDress(); }, DressTurnSeconds, DressOnKey);
}

void LevelFour::changeDress() {
  if (eng::Node* slot = findRole(DressSlot)) {
    // What the slot held is cleared first, so the new dress does not lie over the old one.
    slot->removeAllChildren();
    slot->addChild(eng::Sprite::create(MendedDressPicture));
  }
  happy();
}
