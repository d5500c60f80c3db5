// Shows its children only where the stencil node draws (or only where it does not, inverted).
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  // Retained; drawn in this node's space but never a child. No stencil: children unclipped.
  void setStencil(Node* stencil);
  Node* getStencil() const { return _stencil.get(); }
  void setInverted(bool inverted) { _inverted = inverted; }
  bool isInverted() const { return _inverted; }
  // Stencil fragments with alpha at or below this are not part of the mask (1 = every quad).
  void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
  float getAlphaThreshold() const { return _alphaThreshold; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;
  void visit(RenderQueue& queue, const Affine& parentToWorld, uint8_t parentOpacity,
             Color3B parentColor) override;

 protected:
  ClippingNode() = default;
  ~ClippingNode() override;

 private:
  RefPtr<Node> _stencil;
  bool _inverted = false;
  float _alphaThreshold = 1.0f;
};

}  // namespace eng
