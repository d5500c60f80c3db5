/*
 * Fills a rectangle with one colour by splitting it into the node's colour and opacity, then
 * drawing one untextured quad from the values cascaded down the tree.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/scene/QuadBuilder.h"

namespace eng {

LayerColor* LayerColor::create() { return create(Color4B{0, 0, 0, 0}); }

LayerColor* LayerColor::create(const Color4B& color) {
  auto* layer = new LayerColor();
  layer->initWithColor(color);
  layer->autorelease();
  return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  layer->initWithColor(color, width, height);
  layer->autorelease();
  return layer;
}

bool LayerColor::initWithColor(const Color4B& color) {
  const Size win = Director::getInstance()->getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // The base init sets the window's size, so it must run before the given size replaces it.
  Layer::init();
  setContentSize({width, height});
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  return true;
}

void LayerColor::draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity,
                      Color3B color) {
  if (opacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
  // A null texture counts as plain white, leaving the corner colour alone to show; channel 200 at
  // opacity 128 is stored premultiplied as 100.
  detail::addQuad(queue, nullptr, nodeToWorld, Rect({}, _contentSize), Rect(0, 0, 1, 1),
                  {color, opacity});
}

}  // namespace eng
