/*
 * Draws its subtree inside a scissor made from its region, or as a plain node when clipping is
 * off.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/scene/RenderQueue.h"

namespace eng {

ClippingRectangleNode* ClippingRectangleNode::create() {
  auto* node = new ClippingRectangleNode();
  node->init();
  node->autorelease();
  return node;
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
  ClippingRectangleNode* node = create();
  node->setClippingRegion(clippingRegion);
  return node;
}

void ClippingRectangleNode::visit(RenderQueue& queue, const Affine& parentToWorld,
                                  uint8_t parentOpacity, Color3B parentColor) {
  if (!_visible) return;
  if (!_clippingEnabled) {
    Node::visit(queue, parentToWorld, parentOpacity, parentColor);
    return;
  }
  const Affine toWorld = parentToWorld * getNodeToParentTransform();
  // The region is in this node's space, so it needs toWorld; Node::visit below takes the parent's
  // transform instead. The pop must follow the visit, or later nodes would be clipped too.
  queue.pushScissor(toWorld.applyRect(_clippingRegion));
  Node::visit(queue, parentToWorld, parentOpacity, parentColor);
  queue.popScissor();
}

}  // namespace eng
