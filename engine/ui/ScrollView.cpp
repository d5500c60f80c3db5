/*
 * Scrolls a container node by setting its position inside a clipper, driven by touches, timed
 * glides or a decaying fling. A first claimed touch stops both kinds of motion and starts a drag;
 * a second one, joining before the drag has passed its threshold, turns it into a pinch. When the
 * last finger lifts, the content is either flung or brought back within its limits. Drags, glides,
 * flings and zooms all pass through applyOffset, which clamps when bouncing is off and tells the
 * delegate. Touch ids and their points sit in two parallel lists that must change together.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/ClippingRectangleNode.h"

namespace eng {

namespace {
// Separate keys let the glide and the fling be scheduled and stopped independently.
constexpr const char* GlideKey = "scrollview.glide";
constexpr const char* DecelerationKey = "scrollview.deceleration";
// A glide ends in the first frame at which its duration has elapsed, float drift forgiven.
constexpr float TimeTolerance = 1e-6f;
// Two fingers at most: one drags, two pinch.
constexpr std::size_t MaxTouches = 2;
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* view = new ScrollView();
  if (!view->initWithViewSize(viewSize, container)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Layer::init()) return false;
  // The clipper has to exist first: setContainer adds to it and setViewSize sizes it.
  _clipper = ClippingRectangleNode::create();
  Node::addChild(_clipper);
  setContainer(container ? container : Node::create());
  setViewSize(viewSize);

  _listener = EventListenerTouchOneByOne::create();
  // This reference keeps _listener valid for the setters that use it later; the destructor gives
  // it back.
  _listener->retain();
  _listener->setSwallowTouches(true);
  // The lambdas call the virtual handlers, so a subclass that overrides one receives the touches.
  _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener,
                                                                                        this);
  return true;
}

ScrollView::~ScrollView() {
  // The listener is still null when Layer::init failed and create deletes the view.
  if (_listener) _listener->release();
}

void ScrollView::setViewSize(const Size& size) {
  Size safe(std::max(0.0f, size.width), std::max(0.0f, size.height));
  if (!(safe == size))
    log("ScrollView: negative view size %gx%g shows nothing", size.width, size.height);
  _viewSize = safe;
  Node::setContentSize(safe);
  _clipper->setContentSize(safe);
  _clipper->setClippingRegion(Rect(Vec2(), safe));
}

Rect ScrollView::getViewRect() const {
  return getNodeToWorldTransform().applyRect(Rect(Vec2(), _viewSize));
}

void ScrollView::setContainer(Node* container) {
  if (!container || container == _container) return;
  if (container->getParent()) {
    log("ScrollView: the container %s \"%s\" already has a parent",
        container->getTypeName().c_str(), container->getName().c_str());
    return;
  }
  if (_container) _clipper->removeChild(_container, true);
  _container = container;
  // With the anchor in the corner, the container's position is the content offset itself, which
  // the limit arithmetic relies on.
  _container->setAnchorPoint(Vec2());
  _container->setPosition(Vec2());
  _clipper->addChild(_container);
}

void ScrollView::setContainerSize(const Size& size) {
  _container->setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
}

const Size& ScrollView::getContainerSize() const { return _container->getContentSize(); }

void ScrollView::setClippingToBounds(bool clipping) { _clipper->setClippingEnabled(clipping); }

bool ScrollView::isClippingToBounds() const { return _clipper->isClippingEnabled(); }

void ScrollView::setTouchEnabled(bool enabled) { _listener->setEnabled(enabled); }

bool ScrollView::isTouchEnabled() const { return _listener->isEnabled(); }

void ScrollView::setSwallowTouches(bool swallow) { _listener->setSwallowTouches(swallow); }

// Content offsets

Vec2 ScrollView::minContainerOffset() const {
  const Size& c = _container->getContentSize();
  // The scaled content counts: a view 300 high over content 450 high at scale 2 gives 300 - 900 =
  // -600, the offset that shows the content's top edge.
  return {_viewSize.width - c.width * _container->getScaleX(),
          _viewSize.height - c.height * _container->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const { return {}; }

// Content shorter than the view sits at the left and at the top: the start of the list shows.
Vec2 ScrollView::clampToLimits(Vec2 offset) const {
  Vec2 lo = minContainerOffset();
  Vec2 hi = maxContainerOffset();
  // The order of min and max differs per axis and matters when the content is shorter than the
  // view, as lo then exceeds hi. In x, hi wins and gives 0. In y, lo wins: a view 300 high over
  // content 200 high gives y = 100, so the content's top meets the view's top.
  offset.x = std::min(std::max(offset.x, lo.x), hi.x);
  offset.y = std::max(std::min(offset.y, hi.y), lo.y);
  return offset;
}

void ScrollView::applyOffset(Vec2 offset) {
  if (!offset.isFinite()) {
    log("ScrollView: refused a non-finite content offset");
    return;
  }
  if (!_bounceable) offset = clampToLimits(offset);
  _container->setPosition(offset);
  // Called after the move, so the delegate reads the new offset.
  if (ScrollViewDelegate* d = _delegate.get()) d->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, BounceDuration);
    return;
  }
  stopGlide();
  applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
  stopGlide();
  // Written as a negated test so that a NaN duration also applies the offset at once.
  if (!(duration > 0)) {
    applyOffset(offset);
    return;
  }
  _glideFrom = _container->getPosition();
  _glideTo = offset;
  _glideElapsed = 0;
  _glideDuration = duration;
  schedule([this](float dt) { stepGlide(dt); }, GlideKey);
}

void ScrollView::stepGlide(float dt) {
  _glideElapsed += dt;
  if (_glideElapsed + TimeTolerance >= _glideDuration) {
    Vec2 to = _glideTo;
    // The glide ends before the final offset is applied, so a new glide started by the delegate in
    // its callback is not cancelled here.
    stopGlide();
    applyOffset(to);
    return;
  }
  float t = _glideElapsed / _glideDuration;
  // Linear between the ends: from 0 to -600, a third of the way through the duration gives -200.
  applyOffset(_glideFrom + (_glideTo - _glideFrom) * t);
}

void ScrollView::stopGlide() {
  if (_glideDuration < 0) return;
  _glideDuration = -1;
  unschedule(GlideKey);
}

Vec2 ScrollView::getContentOffset() const { return _container->getPosition(); }

void ScrollView::relocateContainer(bool animated) {
  Vec2 old = _container->getPosition();
  Vec2 target = old;
  Vec2 clamped = clampToLimits(old);
  // An axis the view does not scroll keeps its old value as the target, even when it lies outside
  // the limits.
  if (_direction == Direction::Horizontal || _direction == Direction::Both) target.x = clamped.x;
  if (_direction == Direction::Vertical || _direction == Direction::Both) target.y = clamped.y;
  if (!(target == old)) setContentOffset(target, animated);
}

void ScrollView::setZoomScale(float scale) {
  if (!std::isfinite(scale)) return;
  // std::clamp needs its lower bound not above its upper one, so a maximum set below the minimum
  // counts as the minimum.
  scale = std::clamp(scale, _minScale, std::max(_minScale, _maxScale));
  if (scale == _container->getScaleX()) return;
  // Zoom about the view's centre so what the user looks at stays in place.
  Vec2 centre(_viewSize.width * 0.5f, _viewSize.height * 0.5f);
  // The content point under the centre is taken before and after scaling, and the difference is
  // undone. Going from scale 1 to 2 in a 100-point view at offset 0, the point moves from 50 to
  // 25; the shift is (25 - 50) * 2 = -50, which puts content point 50 back at the centre.
  Vec2 before = _container->convertToNodeSpace(convertToWorldSpace(centre));
  _container->setScale(scale);
  Vec2 after = _container->convertToNodeSpace(convertToWorldSpace(centre));
  Vec2 shift = (after - before) * scale;
  if (ScrollViewDelegate* d = _delegate.get()) d->scrollViewDidZoom(this);
  applyOffset(_container->getPosition() + shift);
}

float ScrollView::getZoomScale() const { return _container->getScaleX(); }

bool ScrollView::hasVisibleParents() const {
  for (const Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

// Touches

bool ScrollView::ownsTouch(const Touch* touch) const {
  return touch && std::find(_touches.begin(), _touches.end(), touch->getId()) != _touches.end();
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
  if (!hasVisibleParents()) return false;
  // Once a drag has passed its threshold no further finger is claimed, so a scroll cannot turn
  // into a pinch midway.
  if (_touches.size() >= MaxTouches || _touchMoved || ownsTouch(touch)) return false;
  if (!getViewRect().containsPoint(touch->getLocation())) return false;

  _touches.push_back(touch->getId());
  _touchPoints.push_back(touch->getLocation());
  if (_touches.size() == 1) {
    // The finger catches the content: any glide or fling stops where it is.
    stopGlide();
    unschedule(DecelerationKey);
    _touchPoint = convertTouchToNodeSpace(touch);
    _touchMoved = false;
    _dragging = true;
    _scrollDistance = Vec2();
    _lastDragTime = Director::getInstance()->getGameTime();
  } else {
    // Both the finger distance and the scale are fixed at the start of the pinch; clearing
    // _dragging sends later moves to pinch instead of dragTo.
    _pinchLength = _touchPoints[0].distance(_touchPoints[1]);
    _pinchStartScale = getZoomScale();
    _dragging = false;
  }
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
  if (!isVisible() || !ownsTouch(touch)) return;
  // The index found in the id list also addresses the finger's point.
  auto slot = std::find(_touches.begin(), _touches.end(), touch->getId()) - _touches.begin();
  _touchPoints[static_cast<std::size_t>(slot)] = touch->getLocation();
  if (_touches.size() == 1 && _dragging) {
    dragTo(convertTouchToNodeSpace(touch));
  } else if (_touches.size() == 2 && !_dragging) {
    pinch();
  }
}

void ScrollView::dragTo(Vec2 point) {
  Vec2 move = point - _touchPoint;
  float along = move.length();
  if (_direction == Direction::Horizontal) {
    along = move.x;
    move.y = 0;
  } else if (_direction == Direction::Vertical) {
    along = move.y;
    move.x = 0;
  } else if (_direction == Direction::None) {
    move = Vec2();
  }
  // Below the threshold _touchPoint stays put, so small steps add up. In a vertical view, 4 points
  // do nothing, 4 more make 8 and arm the scroll, and a following step of 5 moves the content by
  // 5.
  if (!_touchMoved && std::fabs(along) < MoveDistance) return;
  // The first step only arms the scroll, so the content does not jump by the threshold.
  if (!_touchMoved) move = Vec2();
  _touchPoint = point;
  _touchMoved = true;
  // The speed per frame, however many frames the finger took for this step.
  double now = Director::getInstance()->getGameTime();
  double frames = (now - _lastDragTime) / Director::FrameTime;
  // A step of 30 points over three frames counts as 10 per frame. Steps within one frame are taken
  // whole, which also avoids dividing by zero.
  _scrollDistance = frames > 1.0 ? move * static_cast<float>(1.0 / frames) : move;
  _lastDragTime = now;
  applyOffset(_container->getPosition() + move);
}

void ScrollView::pinch() {
  if (_pinchLength <= 0) return;
  float length = _touchPoints[0].distance(_touchPoints[1]);
  // Scaled from the starting values rather than step by step, so rounding does not pile up:
  // fingers going from 100 to 150 points apart ask for 1.5 times the starting scale, before
  // clamping.
  setZoomScale(_pinchStartScale * length / _pinchLength);
}

void ScrollView::releaseTouch(const Touch* touch) {
  auto it = std::find(_touches.begin(), _touches.end(), touch->getId());
  if (it == _touches.end()) return;
  // The point goes first, because its index is computed from the iterator that the second erase
  // invalidates.
  _touchPoints.erase(_touchPoints.begin() + (it - _touches.begin()));
  _touches.erase(it);
  if (_touches.empty()) {
    _dragging = false;
    _touchMoved = false;
  }
}

// A view hidden under the finger still lets the touch go, or it would refuse every later one.
void ScrollView::onTouchEnded(Touch* touch, Event*) {
  if (!ownsTouch(touch)) return;
  // Decided before releaseTouch, which clears the touch list and _touchMoved that this test reads.
  bool fling = isVisible() && _touches.size() == 1 && _touchMoved && isStillFlinging();
  releaseTouch(touch);
  if (fling) {
    schedule([this](float dt) { stepDeceleration(dt); }, DecelerationKey);
  } else if (_touches.empty()) {
    relocateContainer(true);
  }
}

// A cancelled drag must not leave the content stranded past its ends.
void ScrollView::onTouchCancelled(Touch* touch, Event*) {
  if (!ownsTouch(touch)) return;
  releaseTouch(touch);
  if (_touches.empty()) relocateContainer(true);
}

bool ScrollView::isStillFlinging() const {
  double rest = Director::getInstance()->getGameTime() - _lastDragTime;
  // The small allowance keeps a rest of exactly FlingRestSeconds within the limit despite
  // rounding.
  return rest <= FlingRestSeconds + 1e-6 && _scrollDistance.length() >= FlingMinSpeed;
}

void ScrollView::stepDeceleration(float) {
  if (_dragging) {
    unschedule(DecelerationKey);
    return;
  }
  Vec2 lo = minContainerOffset();
  Vec2 hi = maxContainerOffset();
  if (_bounceable) {
    // A view 300 points high lets the fling run up to 60 points past either end before it is
    // called back.
    Vec2 slack(_viewSize.width * BounceBackFactor, _viewSize.height * BounceBackFactor);
    lo -= slack;
    hi += slack;
  }
  Vec2 next = _container->getPosition() + _scrollDistance;
  // The decay is per call: a speed of 10 falls to 1 or less after 45 steps.
  _scrollDistance = _scrollDistance * DecelerationRate;
  applyOffset(next);
  bool slow = std::fabs(_scrollDistance.x) <= DecelerationStop &&
              std::fabs(_scrollDistance.y) <= DecelerationStop;
  // Only the scrolled axes count: a vertical list's x sits on its limit all the time.
  bool alongX = _direction == Direction::Horizontal || _direction == Direction::Both;
  bool alongY = _direction == Direction::Vertical || _direction == Direction::Both;
  // Tested on the requested position, not the applied one, so with bouncing off the fling still
  // ends when it reaches a limit.
  bool past = (alongX && (next.x >= hi.x || next.x <= lo.x)) ||
              (alongY && (next.y >= hi.y || next.y <= lo.y));
  if (slow || past) {
    unschedule(DecelerationKey);
    relocateContainer(true);
  }
}

}  // namespace eng
