/*
 * Shows one picture chosen by house number and leaves for the map on the back key. create runs
 * init and hands the level to autorelease; onRun then adds the card, centred and scaled to the
 * window.
 */
#include "game/app/PlaceholderLevel.h"

#include "engine/core/Director.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameOther.h"
#include "game/core/LevelHost.h"

PlaceholderLevel* PlaceholderLevel::create(int houseType) {
  auto* level = new PlaceholderLevel(houseType);
  level->init();
  level->autorelease();
  return level;
}

std::string PlaceholderLevel::cardPicture(int houseType) {
  return "placeholder_house" + std::to_string(houseType) + ".png";
}

void PlaceholderLevel::onRun() {
  eng::Size win = eng::Director::getInstance()->getWinSize();
  auto* card = eng::Sprite::create(cardPicture(_houseIndex));
  card->setName("placeholder");
  card->setPosition(win.width / 2, win.height / 2);
  card->setScale(GameOther::getWindowSmallScale());
  addChild(card);
}

void PlaceholderLevel::onKeyReleased(int keyCode, eng::Event*) {
  // The key counts only while the host shows this very house, so a level no longer shown cannot
  // trigger a return to the map.
  if (keyCode != eng::KeyCode::Back || host::shownHouse() != _houseIndex) return;
  host::backToMap();
}
