// Stateless helpers every screen shares: window scale factors, the touch hit tests and small
// scene operations (clones, tints, arrow hint, frame animations, the dark overlay and the
// illustration that opens a level).
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "game/core/SpriteFrameMap.h"

namespace eng {
class Animation;
struct Image;
class LayerColor;
class Node;
class Skeleton;
class Sprite;
}  // namespace eng

class GameOther {
 public:
  // Scale factors of the window against the 768 x 1024 portrait design.
  static float getWindowSmallScale();
  static float getWindowBigScale();
  static float getWindwoWidthScale();
  static float getWindwoHeightScale();

  // Hit tests against a touch in window points; none of them allocates.
  // Visible node, visible direct parent, opacity not 0, touch inside the content (edges count).
  static bool getIsClickNode(eng::Node* node, const eng::Vec2& point);
  // A square of `side` around the touch against the content minus its rightmost 50 points.
  static bool getIsClickRectNode(eng::Node* node, const eng::Vec2& point, int side,
                                 bool ignoreVisible);
  // Some direct child, not named "noclick", passes getIsClickNode.
  static bool getIsChildClickNode(eng::Node* node, const eng::Vec2& point);
  // getIsClickNode against the skeleton's bounding box size.
  static bool getIsSkeletonkNode(eng::Skeleton* skeleton, const eng::Vec2& point);

  // The node's scale multiplied by every ancestor's.
  static eng::Vec2 getNodeToParentScale(eng::Node* node);
  // Grey at once, then tinted white over 1 s; the direct children too.
  static void changeGRAYNodeToWhite(eng::Node* node);
  // The particle file of this platform for a base name.
  static std::string getPlatformPlist(const std::string& name);
  // Texture, rotation, flips, anchor and name; visible children copied as plain sprites.
  static eng::Sprite* cloneSprite(eng::Sprite* sprite);
  // The sprite's picture drawn off screen; an empty image where nothing can be drawn.
  static eng::Image createImageFromSprite(eng::Sprite* sprite);
  // A frame animation of the game's table by kind; unknown kinds give an empty one.
  static eng::Animation* createAnimation(int kind);

  // A wiggling arrow (tag 9988) that removes itself after 3 s; one per parent at a time.
  static void arrowGuide(eng::Node* parent, eng::Vec2& point, eng::Node* scaleSource,
                         eng::Node* coordinateSource);
  static void removeArrowGuide(eng::Node* parent);
  // The dark overlay over a whole screen; one at a time.
  static void LayerColor(eng::Node* parent);
  static void RemoveLayerColor();
  // The illustration that opens a level (chahua: illustration) drops in from the top.
  static void AddChaHua(int houseType, eng::Node* parent);
  // The game never creates the single arrow hint this removed; kept for its callers.
  static void arrowRemoveFunc();

  // The overlay made by LayerColor or AddChaHua; reads null once it is gone.
  static eng::WeakRef<eng::LayerColor> _layerColor;
  // The list icon being touched (owned by the list widgets).
  static eng::WeakRef<eng::Node> listTouchingNode;
  // Pictures to put back on list icons, by icon picture; each frame held.
  static SpriteFrameMap listSpriteFrameMap;
};
