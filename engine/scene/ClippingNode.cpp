/*
 * Draws a stencil node as a mask and then its own content through it. The stencil is not a child,
 * so the node passes on each stage event and cleanup itself; the isRunning checks keep an event
 * from reaching a stencil in the wrong state.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/scene/Cascade.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

ClippingNode* ClippingNode::create() {
  auto* node = new ClippingNode();
  node->init();
  node->autorelease();
  return node;
}

ClippingNode* ClippingNode::create(Node* stencil) {
  ClippingNode* node = create();
  node->setStencil(stencil);
  return node;
}

ClippingNode::~ClippingNode() {
  if (_stencil && _stencil->isRunning()) _stencil->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == _stencil.get()) return;
  // The stencil lives with this node: its actions run while this node is on stage.
  if (_stencil && _stencil->isRunning()) {
    _stencil->onExitTransitionDidStart();
    _stencil->onExit();
  }
  _stencil = stencil;
  // A stencil set while this node is already on stage missed its events, so it is given them here,
  // the second only if the transition is over.
  if (_stencil && _running) {
    _stencil->onEnter();
    if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (_stencil && _stencil->isRunning()) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (_stencil && _stencil->isRunning()) _stencil->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  // The stencil leaves before its owner, the reverse of onEnter.
  if (_stencil && _stencil->isRunning()) _stencil->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (_stencil) _stencil->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity,
                         Color3B parentColor) {
  if (!_stencil) {
    Node::visit(queue, parentToWorld, parentOpacity, parentColor);
    return;
  }
  // Returning before beginStencil keeps the queue's stencil calls paired. From there the order is
  // fixed: the mask, then beginStencilContent, then the content, then endStencil.
  if (!_visible) return;
  const Affine toWorld = parentToWorld * getNodeToParentTransform();
  queue.beginStencil(_alphaThreshold, _inverted);
  // The mask's shape must not fade with the content, so it gets full opacity.
  _stencil->visit(queue, toWorld, 255, Color3B::white());
  queue.beginStencilContent();
  visitChildrenAndSelf(queue, toWorld, detail::cascade(_opacity, parentOpacity),
                       detail::cascade(_color, parentColor));
  queue.endStencil();
}

}  // namespace eng
