/*
 * Builds an autoreleased scene, whose init takes the director's current window size as its content
 * size.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() {
  auto* scene = new Scene();
  scene->init();
  scene->autorelease();
  return scene;
}

bool Scene::init() {
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace eng
