/*
 * Lays out one button per station and turns a completed press into a loading request to the scene
 * host. A touch goes to the menu first, then to the buttons; the station pressed is remembered
 * until the touch ends. Once a station is chosen, the loading flag shuts out further presses.
 */
#include "game/app/PlaceholderMap.h"

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameScene.h"
#include "game/app/MenuLayer.h"
#include "game/core/ADManager.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"

namespace {
// The buttons stand in a column in design points, from the top down.
constexpr float ColumnX = 384;
// Station 0 stands at 860 and station 6 at 860 - 6 * 112 = 188, before scaling to the window.
constexpr float FirstRowY = 860;
constexpr float RowStep = 112;
}  // namespace

// The house number is ignored, as there is only one map.
PlaceholderMap* PlaceholderMap::create(int) {
  auto* map = new PlaceholderMap();
  map->init();
  map->autorelease();
  return map;
}

std::string PlaceholderMap::stationName(int station) {
  // The cast makes the sum a letter again: station 2 gives 'C', so "station_C".
  return std::string("station_") + char('A' + station);
}

std::string PlaceholderMap::stationPicture(int station) {
  return std::string("placeholder_station_") + char('a' + station) + ".png";
}

void PlaceholderMap::onRun() {
  // Positions stretch with each axis, but the pictures take a single scale and so keep their
  // shape.
  float sx = GameOther::getWindwoWidthScale(), sy = GameOther::getWindwoHeightScale();
  float scale = GameOther::getWindowSmallScale();
  for (int station = 0; station < StationCount; ++station) {
    auto* button = eng::Sprite::create(stationPicture(station));
    button->setName(stationName(station));
    button->setPosition(ColumnX * sx, (FirstRowY - RowStep * float(station)) * sy);
    button->setScale(scale);
    addChild(button);
  }
}

int PlaceholderMap::stationAt(const eng::Vec2& point) const {
  for (int station = 0; station < StationCount; ++station) {
    // Buttons are found by the names onRun gave them, so both must use stationName.
    if (GameOther::getIsClickNode(getChildByName(stationName(station)), point)) return station;
  }
  return -1;
}

bool PlaceholderMap::onTouchBegan(eng::Touch* touch, eng::Event*) {
  GameScene* host = GameScene::gameScene.get();
  MenuLayer* menu = host ? host->getMenuLayer() : nullptr;
  // The menu is asked before the loading check, so it still gets touches while a level loads.
  if (menu && menu->menuButton(touch, false, host->getMenuFirstFlag(), host->getMenuSecondFlag()))
    return true;
  if (_isLoading) return false;
  _pressedStation = stationAt(touch->getLocation());
  return _pressedStation >= 0;
}

void PlaceholderMap::onTouchEnded(eng::Touch* touch, eng::Event*) {
  int pressed = _pressedStation;
  // Cleared before the test, so a press is spent whether or not it counts.
  _pressedStation = -1;
  // A press counts where it ends on the button it began on.
  if (pressed >= 0 && !_isLoading && stationAt(touch->getLocation()) == pressed)
    chooseStation(pressed);
}

void PlaceholderMap::chooseStation(int station) {
  GameScene* host = GameScene::gameScene.get();
  if (!host) return;
  // Nothing in this class sets it back, so a map opens one station at most.
  _isLoading = true;
  host->curIdx = station;
  host->lastIdx = station;
  GameSoundManager::getInstance()->playEffect("buttonup.mp3");
  // Station and house numbers differ: station 1 (B) loads house 5.
  GameScene::setLoading(host, StationHouses[station], LoadingSeconds);
}

void PlaceholderMap::onKeyReleased(int keyCode, eng::Event*) {
  if (keyCode == eng::KeyCode::Back) ADManager::showAlert();
}
