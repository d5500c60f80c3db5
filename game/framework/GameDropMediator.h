// The base of every level, of the map and of the per-level main mediator: the nodes of the one
// interaction all levels share (a tool touched, lifted, and its copy following the finger).
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/framework/GameMediator.h"

class GameDropMediator : public GameMediator {
 public:
  // The node hit on touch down.
  virtual eng::Node* getClickTargetNode() const;
  virtual void setClickTargetNode(eng::Node* node);
  // The tool being dragged: the source of the drag.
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
  virtual void onVirtualDropMove(eng::Touch* touch);

  // The category of the scrolling list the dress-up and picnic levels show.
  static inline int _curListType = 0;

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
};
