/*
 * Builds the background picture for one house and publishes the layer as the current one.
 */
#include "game/app/GameBGLayer.h"

#include "game/app/HouseTable.h"
#include "game/core/GameReaderManager.h"

GameBGLayer* GameBGLayer::create(int houseType) {
  // Set before init, which looks the house up by it; an unknown index gives a layer without a
  // picture.
  _houseIndex = houseType;
  auto* layer = new GameBGLayer();
  layer->init();
  layer->autorelease();
  return layer;
}

bool GameBGLayer::init() {
  if (!eng::Layer::init()) return false;
  if (const HouseEntry* house = HouseTable::find(_houseIndex)) {
    eng::Node* background =
        GameReaderManager::getNodeReaderFile(house->background, "center", house->backgroundScaleMode);
    _backgroundNode = background;
    addChild(background);
  }
  gameBGLayer = this;
  return true;
}
