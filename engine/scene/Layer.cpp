/*
 * Builds a node already sized to the window, handed back autoreleased, so callers must retain it.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace eng {

Layer* Layer::create() {
  auto* layer = new Layer();
  layer->init();
  layer->autorelease();
  return layer;
}

bool Layer::init() {
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace eng
