// The hit tests run on every touch of every level, so they stay free of allocations.
#include <algorithm>

#include "engine/core/Director.h"
#include "engine/effects/Skeleton.h"
#include "engine/scene/Node.h"
#include "game/core/GameOther.h"

namespace {

// The window is measured against this portrait size: 1536 by 1024 gives a width scale of 2 and a
// height scale of 1.
constexpr float DesignWidth = 768.0f;
constexpr float DesignHeight = 1024.0f;
// Tools keep a handle on their right side that must not start a drag.
constexpr float RightMargin = 50.0f;

// Looks one level up only, and a node without a parent counts as shown.
bool parentVisible(const eng::Node* node) {
  const eng::Node* parent = node->getParent();
  return !parent || parent->isVisible();
}

bool touchable(const eng::Node* node) {
  return node->isVisible() && node->getOpacity() != 0 && parentVisible(node);
}

// The point is taken into the node's own space, where the node starts at (0, 0), so its position,
// scale and rotation need no handling here.
bool insideRect(const eng::Node* node, const eng::Vec2& point, const eng::Size& size) {
  return eng::Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(point));
}

}  // namespace

// The smaller ratio keeps the whole design inside the window, perhaps with space left over on one
// axis.
float GameOther::getWindowSmallScale() {
  return std::min(getWindwoWidthScale(), getWindwoHeightScale());
}

// The larger ratio covers the whole window, and the design may run over on one axis.
float GameOther::getWindowBigScale() {
  return std::max(getWindwoWidthScale(), getWindwoHeightScale());
}

float GameOther::getWindwoWidthScale() {
  return eng::Director::getInstance()->getWinSize().width / DesignWidth;
}

float GameOther::getWindwoHeightScale() {
  return eng::Director::getInstance()->getWinSize().height / DesignHeight;
}

bool GameOther::getIsClickNode(eng::Node* node, const eng::Vec2& point) {
  return node && touchable(node) && insideRect(node, point, node->getContentSize());
}

// Tests a square of `side` around the touch instead of a point, which forgives a finger that lands
// slightly off. `ignoreVisible` skips the checks of both visibility and opacity; the parent is not
// consulted in either case.
bool GameOther::getIsClickRectNode(eng::Node* node, const eng::Vec2& point, int side,
                                   bool ignoreVisible) {
  if (!node) return false;
  if (!ignoreVisible && (!node->isVisible() || node->getOpacity() == 0)) return false;
  const eng::Size& size = node->getContentSize();
  // Narrower than the margin leaves nothing to touch (a negative width would still intersect).
  if (size.width < RightMargin) return false;
  const eng::Vec2 local = node->convertToNodeSpace(point);
  const float half = static_cast<float>(side / 2);
  const float extent = static_cast<float>(side);
  const eng::Rect touch(local.x - half, local.y - half, extent, extent);
  // With a width of 200 the target ends at x 150. For a side of 40, a touch at 165 reaches back to
  // 145 and hits, while one at 175 reaches only 155 and misses.
  const eng::Rect target(0, 0, size.width - RightMargin, size.height);
  return target.intersectsRect(touch);
}

// The node's own area is not tested: a touch counts only on a direct child, and children named
// "noclick" are passed over.
bool GameOther::getIsChildClickNode(eng::Node* node, const eng::Vec2& point) {
  if (!node || !touchable(node)) return false;
  for (eng::Node* child : node->getChildren()) {
    if (child->getName() != "noclick" && getIsClickNode(child, point)) return true;
  }
  return false;
}

bool GameOther::getIsSkeletonkNode(eng::Skeleton* skeleton, const eng::Vec2& point) {
  return skeleton && touchable(skeleton) &&
         insideRect(skeleton, point, skeleton->getBoundingBox().size);
}
