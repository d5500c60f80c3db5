// Shows its children only inside a rectangle (scissor), given in the node's own space.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class ClippingRectangleNode : public Node {
 public:
  static ClippingRectangleNode* create();
  static ClippingRectangleNode* create(const Rect& clippingRegion);

  void setClippingRegion(const Rect& region) { _clippingRegion = region; }
  const Rect& getClippingRegion() const { return _clippingRegion; }
  void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
  bool isClippingEnabled() const { return _clippingEnabled; }

  void visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity,
             Color3B parentColor) override;

 protected:
  ClippingRectangleNode() = default;

 private:
  Rect _clippingRegion;
  bool _clippingEnabled = true;
};

}  // namespace eng
