/*
 * Carries a tool across the screen as a floating copy while the tool itself is usually hidden.
 * onBegin hides the target and builds the icon from its row in the drop table, onMove keeps the
 * icon under the finger, and onEnd or onDropEnd finishes the drag, mostly by flying the icon home.
 * The target and the icon are the shared state: the end callbacks remove the icon first, then
 * settle whether the target is seen, and let go of it last.
 */
#include "game/framework/GameDropMediator.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Touch.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"
#include "game/framework/DropIconTable.h"

namespace {

constexpr int DropIconZ = 2;
// Also the time the needle takes to turn and the dress to grow.
constexpr float FlightSeconds = 0.3f;
constexpr float NeedleTurnDegrees = 52;
constexpr float DressIconScale = 0.5f;
constexpr const char* BrushSound = "goushumao.mp3";
// The X-ray plate is read at the size the window's small side gives it.
constexpr const char* XRayPlate = "xguangpian_guanka6";
// The sticker box lends a sticker, so the box itself stays on the table.
constexpr const char* StickerBox = "bitiehe_JQ";
// A paper towel is thrown away: it never flies back.
constexpr const char* PaperTowels = "PaperTowels";

// Jewellery and the blank doll stay where the finger lets them go.
constexpr const char* StaysWhereDroppedParts[] = {"yan_shuizuan", "erding", "erhuan",
                                                  "zui_shuizuan", "ershi"};
constexpr const char* StaysWhereDroppedDoll = "girl_kongbai_dressup";
// Served or poured things leave the counter once their icon has flown back.
constexpr const char* HiddenAfterReturn[] = {"guojiangban_quzi_cooking", "guojiangban_cooking",
                                             "chabei"};

constexpr int EffectZ = 100;
constexpr const char* StarBurst = "cloth_stars.plist";
constexpr const char* BigStars = "bigstar";
constexpr const char* EffectSound = "buttonclothes.mp3";
constexpr float DressUpBurstScale = 0.5f;
constexpr const char* DressUpSmallGarments[] = {"shangyi", "xiayi"};

bool contains(const std::string& name, const char* part) {
  return name.find(part) != std::string::npos;
}

// Looks for each part anywhere in the name, so "left_erhuan_2" counts as "erhuan"; isAny below
// wants the whole name. N comes from the array, so a longer list needs no count changed.
template <std::size_t N>
bool containsAny(const std::string& name, const char* const (&parts)[N]) {
  for (const char* part : parts) {
    if (contains(name, part)) return true;
  }
  return false;
}

template <std::size_t N>
bool isAny(const std::string& name, const char* const (&names)[N]) {
  for (const char* candidate : names) {
    if (name == candidate) return true;
  }
  return false;
}

// The root takes its look but not its place; the caller decides where the copy goes.
eng::Sprite* copyRoot(eng::Node* node) {
  auto* sprite = dynamic_cast<eng::Sprite*>(node);
  eng::Sprite* copy = sprite ? eng::Sprite::createWithTexture(sprite->getTexture(),
                                                              sprite->getTextureRect())
                             : eng::Sprite::create();
  // With no texture to give the copy a size, the node's own size is taken over, so that the anchor
  // still has an extent to work on.
  if (!sprite) copy->setContentSize(node->getContentSize());
  copy->setRotationSkewX(node->getRotationSkewX());
  copy->setRotationSkewY(node->getRotationSkewY());
  if (sprite) {
    copy->setFlippedX(sprite->isFlippedX());
    copy->setFlippedY(sprite->isFlippedY());
  }
  copy->setAnchorPoint(node->getAnchorPoint());
  copy->setScale(node->getScaleX(), node->getScaleY());
  return copy;
}

// First-level children keep both scale factors; deeper ones take the uniform scale.
eng::Sprite* copyChild(eng::Sprite* child, bool bothScales) {
  eng::Sprite* copy = eng::Sprite::createWithTexture(child->getTexture(), child->getTextureRect());
  copy->setName(child->getName());
  copy->setRotationSkewX(child->getRotationSkewX());
  copy->setRotationSkewY(child->getRotationSkewY());
  copy->setPosition(child->getPosition());
  if (bothScales) {
    copy->setScale(child->getScaleX(), child->getScaleY());
  } else {
    copy->setScale(child->getScale());
  }
  copy->setAnchorPoint(child->getAnchorPoint());
  copy->setVisible(child->isVisible());
  copy->setFlippedX(child->isFlippedX());
  return copy;
}

}  // namespace

eng::Node* GameDropMediator::getClickTargetNode() const { return _clickTargetNode.get(); }
void GameDropMediator::setClickTargetNode(eng::Node* node) { _clickTargetNode = node; }
eng::Node* GameDropMediator::getDropTargetNode() const { return _dropTargetNode.get(); }
void GameDropMediator::setDropTargetNode(eng::Node* node) { _dropTargetNode = node; }
int GameDropMediator::getPageMaxNum() const { return _pageMaxNum; }
void GameDropMediator::setPageMaxNum(int count) { _pageMaxNum = count; }
eng::Sprite* GameDropMediator::getDropIcon() const { return _dropIcon.get(); }
void GameDropMediator::setDropIcon(eng::Sprite* icon) { _dropIcon = icon; }

// The base applies nothing: what a drop does is the level's own business.
void GameDropMediator::onVirtualDropEnd(eng::Touch*) {}
void GameDropMediator::onVirtualDropMove(eng::Touch*) {}

void GameDropMediator::onDropEndBegin() { flyIconHome(&GameDropMediator::onDropEndCallBack); }

void GameDropMediator::onBegin(eng::Touch* touch) {
  eng::Node* target = getDropTargetNode();
  if (!target || !touch) return;
  // Hiding the target before it is copied does no harm, because copyRoot does not carry over
  // visibility and the icon still shows.
  if (target->getName() != StickerBox) target->setVisible(false);
  auto* sprite = dynamic_cast<eng::Sprite*>(target);
  addDropIcon(sprite ? sprite->getTexture() : nullptr, touch->getLocation());
}

// The texture argument is ignored; the picture comes from the rule or from the target itself. The
// steps below depend on their order, as later ones override anchor, rotation and scale set
// earlier.
void GameDropMediator::addDropIcon(eng::Texture*, const eng::Vec2& point) {
  // Clears an icon left from an earlier drag, so there is at most one, and none at all when the
  // target is missing.
  removeDropIcon();
  eng::Node* target = getDropTargetNode();
  if (!target) return;
  const std::string name = target->getName();
  const DropIconRule& rule = findDropIconRule(name);

  eng::Sprite* icon = nullptr;
  if (rule.picture) {
    icon = eng::Sprite::create(rule.picture);
  } else if (auto* sprite = dynamic_cast<eng::Sprite*>(target)) {
    icon = cloneSprite(sprite);
  } else {
    eng::log("addDropIcon: %s is not a picture; its icon is an empty copy", name.c_str());
    icon = copyRoot(target);
  }
  if (rule.hasAnchor) icon->setAnchorPoint({rule.anchorX, rule.anchorY});
  if (rule.extra == DropExtra::ShelfAnchor && _isShelfAnchor) icon->setAnchorPoint({1, 0});
  // A rotation of 0 is not the same as no rotation: it straightens the copy of a tool that lies
  // tilted, where a row without one keeps the tilt.
  if (rule.hasRotation) icon->setRotation(rule.rotation);

  const float bigScale = GameOther::getWindowBigScale();
  // A scale set in this switch lasts only in rows placed with FingerKeepScale; for the others the
  // big scale is written over it further down. With a big scale of 1.2 the labelled bag gets 1.3
  // and keeps it.
  switch (rule.extra) {
    case DropExtra::BigScalePlusTenth:
      icon->setScale(bigScale + 0.1f);
      break;
    case DropExtra::TurnNeedle:
      icon->runAction(eng::RotateTo::create(FlightSeconds, NeedleTurnDegrees));
      break;
    case DropExtra::GrowDress:
      icon->setScale(0);
      icon->runAction(eng::ScaleTo::create(FlightSeconds, DressIconScale));
      break;
    case DropExtra::BrushSound:
      GameSoundManager::getInstance()->playLoopEffect(BrushSound, true);
      break;
    case DropExtra::None:
    case DropExtra::ShelfAnchor:
      break;
  }

  addChild(icon, rule.placement == DropPlacement::OwnZ ? icon->getLocalZOrder() : DropIconZ);
  icon->setPosition(point);
  if (rule.placement != DropPlacement::FingerKeepScale) icon->setScale(bigScale);
  icon->setName(name);
  // Has to follow the big scale above, or the small one would be overwritten.
  if (rule.placement == DropPlacement::Tail && name == XRayPlate) {
    icon->setScale(GameOther::getWindowSmallScale());
  }
  _dropIcon = icon;
}

// Copies the sprite and three levels of children; anything deeper is left out. Only sprites are
// copied, so a plain node takes its whole subtree out of the copy, even sprites below it.
eng::Sprite* GameDropMediator::cloneSprite(eng::Sprite* sprite) {
  if (!sprite) return nullptr;
  eng::Sprite* root = copyRoot(sprite);
  for (eng::Node* first : sprite->getChildren()) {
    auto* firstSprite = dynamic_cast<eng::Sprite*>(first);
    if (!firstSprite) continue;
    eng::Sprite* firstCopy = copyChild(firstSprite, true);
    root->addChild(firstCopy);
    for (eng::Node* second : firstSprite->getChildren()) {
      auto* secondSprite = dynamic_cast<eng::Sprite*>(second);
      // A hidden sprite at this level is dropped along with its children, while on the first and
      // third levels a hidden one is copied and stays hidden.
      if (!secondSprite || !secondSprite->isVisible()) continue;
      eng::Sprite* secondCopy = copyChild(secondSprite, false);
      firstCopy->addChild(secondCopy);
      for (eng::Node* third : secondSprite->getChildren()) {
        auto* thirdSprite = dynamic_cast<eng::Sprite*>(third);
        if (thirdSprite) secondCopy->addChild(copyChild(thirdSprite, false));
      }
    }
  }
  return root;
}

void GameDropMediator::onMove(eng::Touch* touch, int, int, eng::Node*) {
  if (!getDropTargetNode() || !touch) return;
  if (eng::Sprite* icon = getDropIcon()) icon->setPosition(touch->getLocation());
}

// A drag ends in one of three ways: a paper towel finishes at once, jewellery and the doll are
// moved to where the icon is, and everything else flies home first. The first two call
// onEndCallBack directly, the last once the flight is over.
void GameDropMediator::onEnd(eng::Touch*) {
  eng::Node* target = getDropTargetNode();
  eng::Sprite* icon = getDropIcon();
  if (!target || !icon) {
    // A tool that vanished mid-drag must not leave its copy stranded under the finger.
    removeDropIcon();
    return;
  }
  const std::string& name = target->getName();
  if (name == PaperTowels) {
    onEndCallBack();
    return;
  }
  if (containsAny(name, StaysWhereDroppedParts) || name == StaysWhereDroppedDoll) {
    // The icon's position is in this layer's space and the target's in its parent's, so the point
    // goes through world space. For an icon at world (300, 200) and an unscaled parent with its
    // origin at (100, 50), the target lands at (200, 150). This must come before onEndCallBack,
    // which removes the icon and lets go of the target.
    eng::Vec2 world = convertToWorldSpace(icon->getPosition());
    eng::Node* parent = target->getParent();
    target->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    onEndCallBack();
    return;
  }
  GameOther::arrowRemoveFunc();
  flyIconHome(&GameDropMediator::onEndCallBack);
}

void GameDropMediator::onEndCallBack() {
  removeDropIcon();
  // Looked up again because this may run 0.3 s after the finger lifted, when the target may have
  // gone; the icon is removed either way.
  if (eng::Node* target = getDropTargetNode()) {
    // The whole name has to match here: "chabei" stays hidden, but "chabei_2" would be shown
    // again.
    target->setVisible(!isAny(target->getName(), HiddenAfterReturn));
  }
  _dropTargetNode.reset();
}

void GameDropMediator::onDropEnd(eng::Touch* touch) {
  if (!getDropTargetNode() || !getDropIcon()) {
    removeDropIcon();
    return;
  }
  // The level's hook runs while the icon and the target are both in place, so it can read where
  // the tool was dropped. If the hook removes the icon, flyIconHome returns without calling its
  // callback and the target stays as the hook left it.
  onVirtualDropEnd(touch);
  onDropEndBegin();
}

// Unlike onEndCallBack, this shows the target again whatever its name.
void GameDropMediator::onDropEndCallBack() {
  removeDropIcon();
  if (eng::Node* target = getDropTargetNode()) target->setVisible(true);
  _dropTargetNode.reset();
}

// Ends the drag without touching visibility, so a tool that onBegin hid remains hidden until other
// code shows it.
void GameDropMediator::onEndCallBackManural() {
  removeDropIcon();
  _dropTargetNode.reset();
}

void GameDropMediator::yanhuaParticleEffect(eng::Node* node, const eng::Vec2& point) {
  if (!node) return;
  eng::ParticleSystem* burst = eng::ParticleSystem::create(StarBurst);
  burst->setAutoRemoveOnFinish(true);
  node->addChild(burst, EffectZ);
  burst->setPosition(point);
  // In the dress-up level only a burst for a small garment is resized: a small scale of 0.8 gives
  // 0.4. For other garments, or when none is remembered, the burst keeps the scale it was created
  // with.
  if (dressUpLevel) {
    eng::Node* garment = dressUpLastGarment.get();
    if (garment && containsAny(garment->getName(), DressUpSmallGarments)) {
      burst->setScale(GameOther::getWindowSmallScale() * DressUpBurstScale);
    }
  } else {
    burst->setScale(GameOther::getWindowBigScale());
  }
  GameSoundManager::getInstance()->playEffect(EffectSound);
}

void GameDropMediator::circleParticleEffect(eng::Node* node, const eng::Vec2& point,
                                            float scale) {
  if (!node) return;
  eng::ParticleSystem* burst = eng::ParticleSystem::create(GameOther::getPlatformPlist(BigStars));
  burst->setAutoRemoveOnFinish(true);
  node->addChild(burst, EffectZ);
  burst->setPosition(point);
  // The caller chooses the size here, where yanhuaParticleEffect works it out from the window and
  // the garment.
  burst->setScale(scale);
  GameSoundManager::getInstance()->playEffect(EffectSound);
}

void GameDropMediator::setMenuLayerTouch(eng::Touch* touch) {
  if (LevelHost* host = LevelHost::get()) host->menuButton(touch, true);
}

// Can be called at any stage of a drag: with no icon there is nothing to detach, and a second call
// changes nothing.
void GameDropMediator::removeDropIcon() {
  if (eng::Sprite* icon = _dropIcon.get()) icon->removeFromParent();
  _dropIcon.reset();
}

// A node's position is relative to its parent, so the parent does the conversion; a target without
// one already has its position in world terms. With no target the result is (0, 0).
eng::Vec2 GameDropMediator::dropTargetWorldPosition() const {
  eng::Node* target = getDropTargetNode();
  if (!target) return {};
  eng::Node* parent = target->getParent();
  return parent ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
}

// The destination is worked out once, at the start, so a target that moves during the flight is
// not followed. Without an icon, done is never called, so callers that count on it for tidying up
// must check for an icon first, as onEnd and onDropEnd do.
void GameDropMediator::flyIconHome(void (GameDropMediator::*done)()) {
  eng::Sprite* icon = getDropIcon();
  if (!icon) return;
  // The icon is this layer's child: when the layer leaves, the icon's flight stops with it.
  icon->runAction(eng::Sequence::create(eng::MoveTo::create(FlightSeconds, dropTargetWorldPosition()),
                                        eng::CallFunc::create([this, done] { (this->*done)(); })));
}
