// A layer filled with one colour; its alpha is the node's opacity.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {

class LayerColor : public Layer {
 public:
  // The window's size unless a width and height are given.
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color);
  bool initWithColor(const Color4B& color, float width, float height);

  void draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity,
            Color3B color) override;

 protected:
  LayerColor() = default;
};

}  // namespace eng
