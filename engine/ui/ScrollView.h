// A clipped window onto a larger container that a finger drags, flings and bounces.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"
#include "engine/ui/DelegateRef.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace eng {

class ClippingRectangleNode;
class Event;
class EventListenerTouchOneByOne;
class Touch;

class ScrollView : public Layer {
 public:
  enum class Direction { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

  // A finger has to travel this far along the scroll direction before the content follows.
  static constexpr float MoveDistance = 7.0f;
  // Share of the view the content may be flung past its ends before it is called back.
  static constexpr float BounceBackFactor = 0.2f;
  // Per-frame decay of the fling and the speed below which it stops.
  static constexpr float DecelerationRate = 0.95f;
  static constexpr float DecelerationStop = 1.0f;
  // A release throws the content only when the finger was still travelling at least this many
  // points per frame and had moved within the last FlingRestSeconds: a child who drags slowly
  // or stops before letting go expects the strip to stay where it was put.
  static constexpr float FlingMinSpeed = 4.0f;
  static constexpr double FlingRestSeconds = 0.1;
  // How long the content takes to spring back inside its limits.
  static constexpr float BounceDuration = 0.15f;

  // A view of `viewSize` over `container` (null: a new empty node). Autoreleased.
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

  // The visible window in the view's own space; also the node's content size.
  void setViewSize(const Size& size);
  const Size& getViewSize() const { return _viewSize; }
  // The view rectangle in window points.
  Rect getViewRect() const;

  Node* getContainer() const { return _container; }
  // Replaces the container (the old one is removed with cleanup).
  void setContainer(Node* container);
  // Size of the scrolled content.
  void setContainerSize(const Size& size);
  const Size& getContainerSize() const;

  virtual void setDirection(Direction direction) { _direction = direction; }
  Direction getDirection() const { return _direction; }
  // Without bounce the content never leaves its limits.
  void setBounceable(bool bounceable) { _bounceable = bounceable; }
  bool isBounceable() const { return _bounceable; }
  // Clipping to the view rectangle (on by default).
  void setClippingToBounds(bool clipping);
  bool isClippingToBounds() const;
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const;
  // Whether a claimed touch keeps listeners behind the view from hearing it (on by default).
  void setSwallowTouches(bool swallow);

  // The container's position. Animated offsets glide in BounceDuration; a new offset replaces
  // a glide in progress.
  void setContentOffset(Vec2 offset, bool animated = false);
  void setContentOffsetInDuration(Vec2 offset, float duration);
  Vec2 getContentOffset() const;
  bool isAnimatingOffset() const { return _glideDuration >= 0; }
  // The container positions that show the content's far end and its start.
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  // Puts the content back inside its limits.
  void relocateContainer(bool animated);

  // Zoom of the container, kept within [min, max] (both 1 by default: no pinch zoom).
  void setZoomScale(float scale);
  float getZoomScale() const;
  void setMinScale(float scale) { _minScale = scale; }
  void setMaxScale(float scale) { _maxScale = scale; }

  // A finger is holding the content / has moved it past MoveDistance.
  bool isDragging() const { return _dragging; }
  bool isTouchMoved() const { return _touchMoved; }
  // Touches the view has claimed and not yet seen end.
  std::size_t getTouchCount() const { return _touches.size(); }
  // True when this node and every ancestor are visible.
  bool hasVisibleParents() const;

  void setDelegate(ScrollViewDelegate* delegate) { _delegate.set(delegate); }
  ScrollViewDelegate* getDelegate() const { return _delegate.get(); }

  // The touch handlers, open to views that add rules of their own.
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

 protected:
  ScrollView() = default;
  ~ScrollView() override;

  // Moves the container and tells the delegate, without touching a glide in progress.
  void applyOffset(Vec2 offset);
  // Forgets the current fling so a release does not throw the content.
  void stopFling() { _scrollDistance = Vec2(); }
  // Whether a touch is one of the view's claimed touches.
  bool ownsTouch(const Touch* touch) const;
  void stopGlide();

 private:
  void stepGlide(float dt);
  void stepDeceleration(float dt);
  // The finger was still moving fast when it let go.
  bool isStillFlinging() const;
  void dragTo(Vec2 touchInView);
  void pinch();
  void releaseTouch(const Touch* touch);
  Vec2 clampToLimits(Vec2 offset) const;

  Size _viewSize;
  Node* _container = nullptr;  // child of the clipper
  ClippingRectangleNode* _clipper = nullptr;
  EventListenerTouchOneByOne* _listener = nullptr;  // retained
  detail::DelegateRef<ScrollViewDelegate> _delegate;
  Direction _direction = Direction::Both;
  bool _bounceable = true;
  bool _dragging = false;
  bool _touchMoved = false;
  std::vector<int> _touches;       // ids of claimed touches, in the order they came
  std::vector<Vec2> _touchPoints;  // their last locations in window points
  Vec2 _touchPoint;                // last drag point in the view's space
  Vec2 _scrollDistance;            // last drag step: the fling's speed per frame
  double _lastDragTime = 0;        // game time of the last drag step
  float _pinchLength = 0;
  float _pinchStartScale = 1;
  float _minScale = 1, _maxScale = 1;
  Vec2 _glideFrom, _glideTo;
  float _glideElapsed = 0;
  float _glideDuration = -1;  // negative: no glide
};

}  // namespace eng
