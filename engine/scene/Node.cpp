/*
 * Runs the scene tree: it keeps children in drawing order, passes enter and exit calls down to
 * them, and turns placement into transforms for the render queue. Adding or reordering a child
 * marks the list dirty, and the sort waits until children are next looked up or drawn. Placement
 * setters mark the transform dirty in the same way, and it is rebuilt on demand. Actions and
 * timers go to the director's managers with the node as their target. A visit carries transform,
 * opacity and colour downwards, so drawing needs no walk back up.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Cascade.h"

namespace eng {

namespace {
// Shared by all nodes and raised on each add or reorder, so among siblings of equal z the latest
// one draws last.
unsigned gNextArrival = 0;
unsigned gNextDrawOrder = 0;

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actions() { return *Director::getInstance()->getActionManager(); }

// Life-cycle calls may add or remove siblings; walk a snapshot that keeps each child alive.
template <class F>
void forEachChildSafely(const std::vector<Node*>& children, F&& f) {
  std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
  for (const RefPtr<Node>& child : snapshot) f(child.get());
}
}  // namespace

Node::Node() = default;

// Children may be retained elsewhere and outlive this node, so their parent pointer is cleared
// before the reference taken in addChild goes to the pool.
Node::~Node() {
  scheduler().unscheduleAllForTarget(this);
  ActionManager::nodeDestroyed(this);
  if (_hasEventListeners) getEventDispatcher()->removeEventListenersForTarget(this);
  for (Node* child : _children) {
    child->_parent = nullptr;
    child->autorelease();
  }
}

Node* Node::create() {
  Node* node = new Node();
  node->init();
  node->autorelease();
  return node;
}

std::string Node::getTypeName() const {
  // Dereferencing this gives the dynamic type, so a subclass reports its own name. The demangled
  // text is a malloc buffer, which is why it is freed after being copied.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  // The search for the last scope stops at the template arguments: "eng::Box<eng::Item>" becomes
  // "Box<eng::Item>", not "Item>". With no '<' the position is npos and the whole name is
  // searched.
  std::size_t templateStart = name.find('<');
  std::size_t lastScope = name.rfind("::", templateStart);
  if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
  return name;
}

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
  addChild(child, localZOrder);
  // A refused child that belongs elsewhere keeps its old tag. In a running parent onEnter has
  // already run inside the call above, so it does not see the new tag yet.
  if (child && child->_parent == this) child->_tag = tag;
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  addChild(child, localZOrder);
  if (child && child->_parent == this) child->_name = name;
}

void Node::addChild(Node* child, int localZOrder) {
  if (!child) {
    log("addChild: no child given to %s", getTypeName().c_str());
    return;
  }
  if (child->_parent || child == this) {
    log("addChild: %s \"%s\" already has a parent", child->getTypeName().c_str(),
        child->_name.c_str());
    return;
  }
  // A root has no parent and passes the check above, yet it may be an ancestor of this node.
  // Linking it here would close a loop that visits and parent walks never leave.
  for (const Node* up = this; up; up = up->_parent) {
    if (up == child) {
      log("addChild: %s \"%s\" would contain itself", child->getTypeName().c_str(),
          child->_name.c_str());
      return;
    }
  }
  // This reference is the parent's hold on the child; removeChild or the destructor gives it back.
  child->retain();
  child->_parent = this;
  child->_localZOrder = localZOrder;
  child->_orderOfArrival = ++gNextArrival;
  _children.push_back(child);
  _childrenDirty = true;
  // Under a parent that is not running the child just waits, since the parent's own onEnter will
  // reach it. A late child gets the transition call only if the parent has already had its own.
  if (_running) {
    child->onEnter();
    if (_transitionFinished) child->onEnterTransitionDidFinish();
  }
}

Node* Node::getChildByTag(int tag) const {
  // Sorting first makes the result predictable when several children share a tag: the first in
  // drawing order wins.
  sortChildrenIfNeeded();
  for (Node* child : _children)
    if (child->_tag == tag) return child;
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  sortChildrenIfNeeded();
  for (Node* child : _children)
    if (child->_name == name) return child;
  return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return _children;
}

// Const because lookups call it; the list and its flag are mutable. With z values 0, 0, 5 and a
// new child at -1, the last step shifts three entries right and puts the child in front.
void Node::sortChildrenIfNeeded() const {
  if (!_childrenDirty) return;
  // Insertion sort: stable, in place (no allocation), and the list is nearly sorted.
  for (std::size_t i = 1; i < _children.size(); ++i) {
    Node* n = _children[i];
    std::size_t j = i;
    auto before = [](const Node* a, const Node* b) {
      return a->_localZOrder < b->_localZOrder ||
             (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    };
    while (j > 0 && before(n, _children[j - 1])) {
      _children[j] = _children[j - 1];
      --j;
    }
    _children[j] = n;
  }
  _childrenDirty = false;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (_parent) _parent->removeChild(this, cleanup);
}

// The child stays in the list, with its parent set, throughout the exit and cleanup calls, so
// those callbacks can still reach the parent. Only afterwards is it unlinked.
void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find(_children.begin(), _children.end(), child);
  if (!child || it == _children.end()) return;
  if (child->_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // Without cleanup, actions and timers stay registered; Node::onExit has paused them and the next
  // onEnter resumes them.
  if (cleanup) child->cleanup();
  // The exit callbacks may have moved the child already.
  it = std::find(_children.begin(), _children.end(), child);
  if (it == _children.end()) return;
  _children.erase(it);
  child->_parent = nullptr;
  // The parent's reference goes to the pool, so a node removed inside its own callback lives
  // until the end of the frame.
  child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!_children.empty()) removeChild(_children.back(), cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->_parent != this) return;
  child->_localZOrder = localZOrder;
  // The fresh arrival number moves the child behind siblings of the same z, even when its z does
  // not change.
  child->_orderOfArrival = ++gNextArrival;
  _childrenDirty = true;
}

// With a parent the change must go through reorderChild, or the sorted list would go stale.
// Without one the value is kept for addChild(child) to use.
void Node::setLocalZOrder(int z) {
  if (_parent) {
    _parent->reorderChild(this, z);
  } else {
    _localZOrder = z;
  }
}

// Returns true when the values were refused, and the caller must then leave its state untouched.
// One bad coordinate refuses the pair.
bool Node::refuseNonFinite(const char* what, float x, float y) const {
  if (std::isfinite(x) && std::isfinite(y)) return false;
  log("%s \"%s\": refused non-finite %s (%g, %g)", getTypeName().c_str(), _name.c_str(), what,
      double(x), double(y));
  return true;
}

void Node::setAnchorPoint(const Vec2& a) {
  if (refuseNonFinite("anchor point", a.x, a.y)) return;
  _anchorPoint = a;
  _transformDirty = true;
}

// The anchor is a fraction of the content size: (0.5, 0.5) of a 200 by 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
  return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& s) {
  if (refuseNonFinite("content size", s.width, s.height)) return;
  _contentSize = s;
  _transformDirty = true;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
  if (refuseNonFinite("scale", sx, sy)) return;
  _scaleX = sx;
  _scaleY = sy;
  _transformDirty = true;
}

// Passing through the two-argument setter keeps the finite check, and an override of it sees
// single-axis changes too.
void Node::setScaleX(float sx) { setScale(sx, _scaleY); }
void Node::setScaleY(float sy) { setScale(_scaleX, sy); }

// Recurses up to the root on every call and caches nothing; visit gets the same product from the
// value its parent passes down.
uint8_t Node::getDisplayedOpacity() const {
  return _parent ? detail::cascade(_opacity, _parent->getDisplayedOpacity()) : _opacity;
}

Color3B Node::getDisplayedColor() const {
  return _parent ? detail::cascade(_color, _parent->getDisplayedColor()) : _color;
}

Affine Node::getNodeToParentTransform() const {
  if (!_transformDirty) return _transform;
  // Positive degrees turn clockwise on screen, so the math angle is the negative.
  const float rx = -_rotationX * DegToRad;
  const float ry = -_rotationY * DegToRad;
  Affine t;
  // The x axis turns by _rotationY and the y axis by _rotationX; equal angles give a plain
  // rotation. At 90 degrees and scale 1, (a, b) is (0, -1) and (c, d) is (1, 0).
  t.a = std::cos(ry) * _scaleX;
  t.b = std::sin(ry) * _scaleX;
  t.c = -std::sin(rx) * _scaleY;
  t.d = std::cos(rx) * _scaleY;
  // The anchor point lands on the position.
  const Vec2 ap = getAnchorPointInPoints();
  // With position (100, 50), anchor offset (20, 10), scale 2 and no rotation, the translation is
  // (60, 30), and the anchor maps back to 2 * 20 + 60 = 100 and 2 * 10 + 30 = 50.
  t.tx = _position.x - (t.a * ap.x + t.c * ap.y);
  t.ty = _position.y - (t.b * ap.x + t.d * ap.y);
  _transform = t;
  _transformDirty = false;
  return t;
}

Affine Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

Affine Node::getNodeToWorldTransform() const {
  Affine t = getNodeToParentTransform();
  // Each ancestor multiplies from the left, so a point passes through the node's own transform
  // first and the root's last.
  for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
  return t;
}

Affine Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
  return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
  return getNodeToWorldTransform().apply(local);
}

// Measures from the anchor point instead of the content's origin, so the anchor's own world
// position converts to (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
  return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
  return convertToWorldSpace(local + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyRect(Rect({}, _contentSize));
}

void Node::onEnter() {
  // Set before the children are walked: a child added by a callback then enters through addChild,
  // and the check below keeps a child that already entered from entering twice.
  _running = true;
  _transitionFinished = false;
  resume();
  forEachChildSafely(_children, [](Node* child) {
    if (!child->_running) child->onEnter();
  });
}

void Node::onEnterTransitionDidFinish() {
  _transitionFinished = true;
  forEachChildSafely(_children, [](Node* child) {
    if (child->_running) child->onEnterTransitionDidFinish();
  });
}

void Node::onExitTransitionDidStart() {
  forEachChildSafely(_children, [](Node* child) {
    if (child->_running) child->onExitTransitionDidStart();
  });
}

void Node::onExit() {
  // Cleared before the walk, so a child added by an exit callback does not enter a node that is
  // leaving.
  _running = false;
  _transitionFinished = false;
  pause();
  forEachChildSafely(_children, [](Node* child) {
    if (child->_running) child->onExit();
  });
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  // Unlike the enter and exit walks, this one reaches children whether or not they are running.
  forEachChildSafely(_children, [](Node* child) { child->cleanup(); });
}

Action* Node::runAction(Action* action) {
  if (!action) {
    log("runAction: no action given to %s \"%s\"", getTypeName().c_str(), _name.c_str());
    return nullptr;
  }
  // An action given to a node that is not running is added paused, and the resume in onEnter
  // starts it. Timers and scheduleUpdate follow the same rule.
  actions().addAction(action, this, !_running);
  return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
  if (action) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
  return actions().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(const ScheduleCallback& cb, float interval, unsigned repeat, float delay,
                    std::string_view key) {
  scheduler().schedule(cb, this, interval, repeat, delay, !_running, key);
}

void Node::schedule(const ScheduleCallback& cb, float interval, std::string_view key) {
  schedule(cb, interval, RepeatEndless, 0, key);
}

void Node::schedule(const ScheduleCallback& cb, std::string_view key) {
  schedule(cb, 0, RepeatEndless, 0, key);
}

void Node::scheduleOnce(const ScheduleCallback& cb, float delay, std::string_view key) {
  // Repeat counts the extra runs after the first, so 0 means a single call.
  schedule(cb, 0, 0, delay, key);
}

void Node::unschedule(std::string_view key) { scheduler().unschedule(key, this); }

bool Node::isScheduled(std::string_view key) const { return scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this, !_running); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::pause() {
  scheduler().pauseTarget(this);
  actions().pauseTarget(this);
}

void Node::resume() {
  scheduler().resumeTarget(this);
  actions().resumeTarget(this);
}

EventDispatcher* Node::getEventDispatcher() const {
  return Director::getInstance()->getEventDispatcher();
}

// Numbering restarts so that the first node of a pass gets 1, above the 0 of a node never visited.
void Node::resetDrawOrder() { gNextDrawOrder = 0; }

unsigned Node::nextDrawOrder() { return ++gNextDrawOrder; }

void Node::visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
  // Returning here skips the whole subtree, which is neither drawn nor renumbered by this visit.
  if (!_visible) return;
  const Affine toWorld = parentToWorld * getNodeToParentTransform();
  visitChildrenAndSelf(queue, toWorld, detail::cascade(_opacity, parentOpacity),
                       detail::cascade(_color, parentColor));
}

void Node::visitChildrenAndSelf(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity,
                                Color3B color) {
  sortChildrenIfNeeded();
  // Indexes, re-checked each step, so a subclass that edits the tree while drawing cannot
  // walk off the end.
  std::size_t i = 0;
  // Both loops share the index: children with z -1, 0 and 2 give the order -1, this node, 0, 2.
  // The sort above is what lets the first loop stop at the first z of 0 or more.
  for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
    _children[i]->visit(queue, nodeToWorld, opacity, color);
  _drawOrder = nextDrawOrder();
  draw(queue, nodeToWorld, opacity, color);
  for (; i < _children.size(); ++i) _children[i]->visit(queue, nodeToWorld, opacity, color);
}

void Node::draw(RenderQueue&, const Affine&, uint8_t, Color3B) {}

}  // namespace eng
