// The scene-graph node: placement, drawing order, colour and opacity, life cycle, and the
// node's own actions and timers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class EventDispatcher;
class RenderQueue;
class Touch;

using ScheduleCallback = std::function<void(float dt)>;
constexpr unsigned RepeatEndless = 0xfffffffeu;

class Node : public Ref {
 public:
  static Node* create();  // autoreleased
  virtual bool init() { return true; }
  // Class name without namespace ("Node", "Sprite", "LevelOne"), for dumps and play scripts.
  std::string getTypeName() const;

  // Children. A parent retains each child; removal stops the child's actions and timers
  // (cleanup) and its memory goes at the end of the frame at the earliest.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(std::string_view name) const;
  // In drawing order (sorted by z, ties by order of arrival).
  const std::vector<Node*>& getChildren() const;
  std::size_t getChildrenCount() const { return _children.size(); }
  Node* getParent() const { return _parent; }
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(std::string_view name, bool cleanup = true);
  virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void reorderChild(Node* child, int localZOrder);
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return _localZOrder; }

  // Placement. Non-finite values are refused with a log line. The setters that actions call
  // on every frame are inline and not virtual: a frame may move and turn thousands of nodes.
  void setPosition(const Vec2& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      refuseNonFinite("position", p.x, p.y);
      return;
    }
    _position = p;
    _transformDirty = true;
  }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return _position; }
  void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
  void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
  float getPositionX() const { return _position.x; }
  float getPositionY() const { return _position.y; }
  virtual void setAnchorPoint(const Vec2& a);
  const Vec2& getAnchorPoint() const { return _anchorPoint; }
  Vec2 getAnchorPointInPoints() const;
  virtual void setContentSize(const Size& s);
  const Size& getContentSize() const { return _contentSize; }
  virtual void setScale(float s);
  virtual void setScale(float sx, float sy);
  virtual void setScaleX(float sx);
  virtual void setScaleY(float sy);
  float getScale() const { return _scaleX; }
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  // Degrees, positive turns clockwise on screen.
  void setRotation(float degrees) {
    if (!std::isfinite(degrees)) {
      refuseNonFinite("rotation", degrees, degrees);
      return;
    }
    _rotationX = _rotationY = degrees;
    _transformDirty = true;
  }
  float getRotation() const { return _rotationX; }
  void setRotationSkewX(float degrees) {
    if (!std::isfinite(degrees) || !std::isfinite(_rotationY)) {
      refuseNonFinite("rotation", degrees, _rotationY);
      return;
    }
    _rotationX = degrees;
    _transformDirty = true;
  }
  void setRotationSkewY(float degrees) {
    if (!std::isfinite(_rotationX) || !std::isfinite(degrees)) {
      refuseNonFinite("rotation", _rotationX, degrees);
      return;
    }
    _rotationY = degrees;
    _transformDirty = true;
  }
  float getRotationSkewX() const { return _rotationX; }
  float getRotationSkewY() const { return _rotationY; }
  virtual void setVisible(bool v) { _visible = v; }
  bool isVisible() const { return _visible; }

  // Opacity and colour; both cascade to children (they multiply down the tree).
  virtual void setOpacity(uint8_t o) { _opacity = o; }
  uint8_t getOpacity() const { return _opacity; }
  uint8_t getDisplayedOpacity() const;
  virtual void setColor(const Color3B& c) { _color = c; }
  const Color3B& getColor() const { return _color; }
  Color3B getDisplayedColor() const;

  void setName(const std::string& n) { _name = n; }
  const std::string& getName() const { return _name; }
  void setTag(int t) { _tag = t; }
  int getTag() const { return _tag; }

  // Transforms and conversions.
  Affine getNodeToParentTransform() const;
  Affine getParentToNodeTransform() const;
  Affine getNodeToWorldTransform() const;
  Affine getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 convertToWorldSpace(const Vec2& local) const;
  Vec2 convertToNodeSpaceAR(const Vec2& world) const;
  Vec2 convertToWorldSpaceAR(const Vec2& local) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  // The content rectangle in the parent's space.
  Rect getBoundingBox() const;

  // Life cycle. onEnter/onExit run when the node joins/leaves a running scene.
  bool isRunning() const { return _running; }
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and timers of this node and its descendants.
  virtual void cleanup();

  // Actions (run by the director's action manager while the node is running).
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // Timers keyed by name. interval 0 = every frame; repeat = extra runs after the first
  // (RepeatEndless for endless); delay before the first run.
  void schedule(const ScheduleCallback& cb, float interval, unsigned repeat, float delay,
                std::string_view key);
  void schedule(const ScheduleCallback& cb, float interval, std::string_view key);
  void schedule(const ScheduleCallback& cb, std::string_view key);  // every frame
  void scheduleOnce(const ScheduleCallback& cb, float delay, std::string_view key);
  void unschedule(std::string_view key);
  bool isScheduled(std::string_view key) const;
  void unscheduleAllCallbacks();
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  // Pause/resume this node's actions and timers.
  void pause();
  void resume();

  // Drawing: visit pushes this subtree into the queue (negative z children, self, the rest).
  virtual void visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity,
                     Color3B parentColor);
  // Draws the node itself with its world transform and displayed colour/opacity.
  virtual void draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity, Color3B color);

  // The director's dispatcher, where a node's touch and key listeners are registered.
  EventDispatcher* getEventDispatcher() const;

  // Scene-graph order key used by touch dispatch: larger = drawn later (front-most).
  // Valid after the last visit or after Director::updateDrawOrder().
  unsigned getDrawOrder() const { return _drawOrder; }

 protected:
  Node();
  ~Node() override;
  void sortChildrenIfNeeded() const;
  // Children in drawing order visited around the node's own draw (shared by the clippers).
  void visitChildrenAndSelf(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity,
                            Color3B color);
  // Drawing order is numbered afresh by each pass over the running scene.
  static void resetDrawOrder();
  static unsigned nextDrawOrder();
  // A node's values may be NaN only by a fault upstream; say which node refused them.
  // Out of line and cold: the setters' common path stays small.
  [[gnu::cold]] bool refuseNonFinite(const char* what, float x, float y) const;

  // First, beside the reference count: a frame of actions retains a node, turns or moves it
  // and marks its transform, and these then lie in one cache line.
  float _rotationX = 0, _rotationY = 0;
  mutable bool _transformDirty = true;
  bool _visible = true;
  bool _running = false;
  uint8_t _opacity = 255;
  Vec2 _position;
  float _scaleX = 1, _scaleY = 1;
  Node* _parent = nullptr;
  mutable std::vector<Node*> _children;
  mutable bool _childrenDirty = false;
  Color3B _color;
  Vec2 _anchorPoint;
  Size _contentSize;
  int _localZOrder = 0;
  unsigned _orderOfArrival = 0;
  unsigned _drawOrder = 0;
  int _tag = -1;
  std::string _name;
  mutable Affine _transform;
  bool _transitionFinished = false;
  bool _hasEventListeners = false;  // the dispatcher is told when the node goes

  friend class Director;
  friend class EventDispatcher;
};

}  // namespace eng
