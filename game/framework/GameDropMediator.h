// The base of every level, of the map and of the per-level main mediator: the one interaction
// all levels share. A tool is touched, lifted, its copy (the drop icon) follows the finger, and
// on release the copy flies home or the level accepts it.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/framework/GameMediator.h"

namespace eng {
class Texture;
class Touch;
}  // namespace eng

class GameDropMediator : public GameMediator {
 public:
  // The node hit on touch down.
  virtual eng::Node* getClickTargetNode() const;
  virtual void setClickTargetNode(eng::Node* node);
  // The tool being dragged: the source of the drag. Still set while its icon flies home.
  virtual eng::Node* getDropTargetNode() const;
  virtual void setDropTargetNode(eng::Node* node);
  // Stored for the screens that page through items; nothing reads it back.
  virtual int getPageMaxNum() const;
  virtual void setPageMaxNum(int count);
  // The floating copy under the finger; a child of this layer while it exists.
  virtual eng::Sprite* getDropIcon() const;
  virtual void setDropIcon(eng::Sprite* icon);

  // Hooks a level overrides to apply a tool dropped on its target or moved over it.
  virtual void onVirtualDropEnd(eng::Touch* touch);
  // Default: the icon flies to its tool in 0.3 s and the tool shows again.
  virtual void onDropEndBegin();
  virtual void onVirtualDropMove(eng::Touch* touch);

  // Lifts the drop target: it hides and its icon appears under the finger.
  void onBegin(eng::Touch* touch);
  // Builds the icon for the drop target's name; the texture is not used (the picture comes
  // from the tool). Any earlier icon goes first, so there is never more than one.
  void addDropIcon(eng::Texture* texture, const eng::Vec2& point);
  // The icon follows the finger; the last three arguments are kept for the levels' calls.
  void onMove(eng::Touch* touch, int n, int m, eng::Node* node);
  // Released on nothing: the tool goes home (or stays where it was let go, by its name).
  void onEnd(eng::Touch* touch);
  void onEndCallBack();
  // Released on a valid target: the level's two hooks.
  void onDropEnd(eng::Touch* touch);
  void onDropEndCallBack();
  // The tool was used up: the icon goes and the tool stays hidden.
  void onEndCallBackManural();

  // A new sprite tree that looks like `sprite` and shares only its pictures: every first-level
  // child, the visible second-level ones and everything under those, three levels deep.
  static eng::Sprite* cloneSprite(eng::Sprite* sprite);

  // yanhua (fireworks): a star burst on `node`.
  void yanhuaParticleEffect(eng::Node* node, const eng::Vec2& point);
  // A burst of big stars on `node` at the given scale.
  void circleParticleEffect(eng::Node* node, const eng::Vec2& point, float scale);
  // Hands a touch to the in-game menu as a touch the screen has seen first.
  void setMenuLayerTouch(eng::Touch* touch);

  // The category of the scrolling list the dress-up and picnic levels show.
  static inline int _curListType = 0;
  // Written by the dress-up level while it exists: itself and the garment put on last, whose
  // name sets the size of the star burst.
  static inline eng::WeakRef<eng::Node> dressUpLevel;
  static inline eng::WeakRef<eng::Node> dressUpLastGarment;

 protected:
  GameDropMediator() = default;

  // Left for the screens that keep a reader number of their own; the base has none.
  int _readerNumber = 0;
  // When set, goods icons lifted off a shelf hang from their bottom-right corner.
  bool _isShelfAnchor = false;
  eng::WeakRef<eng::Node> _clickTargetNode;
  eng::WeakRef<eng::Node> _dropTargetNode;
  int _pageMaxNum = 0;
  eng::WeakRef<eng::Sprite> _dropIcon;

 private:
  void removeDropIcon();
  // Where the drop target stands, in window points.
  eng::Vec2 dropTargetWorldPosition() const;
  void flyIconHome(void (GameDropMediator::*done)());
};
