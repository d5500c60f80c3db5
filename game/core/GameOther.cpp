/*
 * Small scene operations on nodes the caller hands in: summing up scale, tinting, copying, and
 * showing a hint arrow or a dark overlay. The arrow is tracked by its tag on the parent, so
 * arrowGuide and removeArrowGuide must be given the same parent. The overlay is tracked by the
 * shared _layerColor, so RemoveLayerColor needs no argument.
 */
#include "game/core/GameOther.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/core/ToolColours.h"

eng::WeakRef<eng::LayerColor> GameOther::_layerColor;
eng::WeakRef<eng::Node> GameOther::listTouchingNode;
SpriteFrameMap GameOther::listSpriteFrameMap;

namespace {

constexpr float GreyToWhiteSeconds = 1.0f;

constexpr int ArrowTag = 9988;
constexpr const char* ArrowPicture = "jiantou_qingli.png";
// Three wiggles of two half-second steps make up the arrow's 3 seconds on screen.
constexpr int ArrowWiggles = 3;
constexpr float ArrowStepSeconds = 0.5f;
constexpr float ArrowStep = 15.0f;

constexpr eng::Color4B Overlay{0, 0, 0, 104};

void greyToWhite(eng::Node* node) {
  // The grey must be set before the tint starts, since the tint fades from the colour the node has
  // to white.
  node->setColor(toolcolour::Closed);
  node->runAction(eng::TintTo::create(GreyToWhiteSeconds, eng::Color3B::white()));
}

}  // namespace

eng::Vec2 GameOther::getNodeToParentScale(eng::Node* node) {
  eng::Vec2 scale(1, 1);
  // Starts with the node itself and climbs to the root: 0.5 inside a parent at 2 gives 1. A null
  // node gives (1, 1).
  for (eng::Node* n = node; n; n = n->getParent()) {
    scale.x *= n->getScaleX();
    scale.y *= n->getScaleY();
  }
  return scale;
}

void GameOther::changeGRAYNodeToWhite(eng::Node* node) {
  if (!node) return;
  greyToWhite(node);
  for (eng::Node* child : node->getChildren()) greyToWhite(child);
}

std::string GameOther::getPlatformPlist(const std::string& name) {
  return name + "_android" + ".plist";
}

// Copies one level of children. The clone's own position, scale and tag are not taken over, so the
// caller sets them where they matter.
eng::Sprite* GameOther::cloneSprite(eng::Sprite* sprite) {
  if (!sprite) return nullptr;
  eng::Sprite* clone = eng::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
  clone->setRotation(sprite->getRotation());
  clone->setFlippedX(sprite->isFlippedX());
  clone->setFlippedY(sprite->isFlippedY());
  clone->setAnchorPoint(sprite->getAnchorPoint());
  clone->setName(sprite->getName());
  for (eng::Node* node : sprite->getChildren()) {
    auto* child = dynamic_cast<eng::Sprite*>(node);
    if (!child || !child->isVisible()) continue;
    eng::Sprite* copy = eng::Sprite::createWithTexture(child->getTexture(), child->getTextureRect());
    copy->setTag(child->getTag());
    copy->setName(child->getName());
    copy->setPosition(child->getPosition());
    copy->setScale(child->getScale());
    clone->addChild(copy);
  }
  return clone;
}

void GameOther::arrowGuide(eng::Node* parent, eng::Vec2& point, eng::Node* scaleSource,
                           eng::Node* coordinateSource) {
  // While an arrow is still up the call does nothing, and point stays unconverted.
  if (!parent || parent->getChildByTag(ArrowTag)) return;
  eng::Sprite* arrow = eng::Sprite::create(ArrowPicture);
  parent->addChild(arrow, 1, ArrowTag);
  const float small = getWindowSmallScale();
  if (scaleSource) {
    arrow->setScale(scaleSource->getScaleX() / small, scaleSource->getScaleY() / small);
  } else {
    arrow->setScale(small);
  }
  const float width = arrow->getContentSize().width;
  if (coordinateSource) {
    // Writes through the reference: the caller's point holds world coordinates afterwards, so pass
    // a fresh local point next time.
    point = coordinateSource->convertToWorldSpace(point);
    arrow->setPosition(point.x - 0.5f * width * arrow->getScaleX(), point.y);
  } else {
    // Without a coordinate source the point is scaled along with the arrow and stays unchanged for
    // the caller. Point (300, 200), width 80 and scale 0.5 give x = (300 - 20 - 40) * 0.5 = 120
    // and y = 100.
    arrow->setPosition((point.x - 20 - 0.5f * width) * arrow->getScaleX(),
                       point.y * arrow->getScaleY());
  }
  auto* wiggle = eng::Sequence::create(eng::MoveBy::create(ArrowStepSeconds, eng::Vec2(ArrowStep, 0)),
                                       eng::MoveBy::create(ArrowStepSeconds, eng::Vec2(-ArrowStep, 0)));
  // The two moves cancel out, so the arrow does not drift; removing itself at the end frees the
  // tag for the next arrowGuide.
  arrow->runAction(eng::Sequence::create(eng::Repeat::create(wiggle, ArrowWiggles),
                                         eng::RemoveSelf::create()));
}

void GameOther::removeArrowGuide(eng::Node* parent) {
  if (parent && parent->getChildByTag(ArrowTag)) parent->removeChildByTag(ArrowTag);
}

void GameOther::LayerColor(eng::Node* parent) {
  if (!parent) return;
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  eng::LayerColor* layer = eng::LayerColor::create(
      Overlay, static_cast<float>(static_cast<int>(win.width)),
      static_cast<float>(static_cast<int>(win.height)));
  parent->addChild(layer, 0);
  // Remembers just the newest layer, so call RemoveLayerColor before making another.
  _layerColor = layer;
}

void GameOther::RemoveLayerColor() {
  // The layer may already have gone with its parent; get() is then null and only the reference is
  // cleared.
  if (eng::LayerColor* layer = _layerColor.get()) layer->removeFromParent();
  _layerColor.reset();
}

void GameOther::arrowRemoveFunc() {}
