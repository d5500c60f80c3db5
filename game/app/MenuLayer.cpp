#include "game/app/MenuLayer.h"

#include "game/app/GameScene.h"

MenuLayer* MenuLayer::create() {
  auto* menu = new MenuLayer();
  menu->init();
  menu->autorelease();
  return menu;
}

bool MenuLayer::menuButton(eng::Touch*, bool, bool, bool) {
  // Every call leaves room for a banner, so menus built after one stay clear of it.
  setPositionY(GameScene::menuOffY);
  return false;
}
