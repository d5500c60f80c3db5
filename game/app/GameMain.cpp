/*
 * Loads the illustration and the house's shared layouts, then publishes itself for the levels.
 */
#include "game/app/GameMain.h"

#include "game/app/GameScene.h"
#include "game/core/GameReaderManager.h"

GameMain* GameMain::create() {
  auto* main = new GameMain();
  main->init();
  main->autorelease();
  return main;
}

bool GameMain::init() {
  if (!GameDropMediator::init()) return false;
  // Copied, so a later change of the scene's house leaves this one as built.
  _houseIndex = GameScene::_houseIndex;
  eng::Node* chaHua = GameReaderManager::getNodeReaderFile("chahua.csb", "bottom", 0);
  _chaHuaNode = chaHua;
  if (const HouseEntry* house = HouseTable::find(_houseIndex)) {
    for (const SharedLayout& shared : house->layouts) {
      eng::Node* layout =
          GameReaderManager::getNodeReaderFile(shared.file, shared.anchorName, shared.scaleMode);
      if (shared.hidden) layout->setVisible(false);
      addChild(layout);
      // The role is the array slot, so a second layout of the same role would replace the first
      // here, though both stay children.
      _layouts[std::size_t(shared.role)] = layout;
    }
  }
  gameMainInstance = this;
  return true;
}

eng::Node* GameMain::getLayout(MainLayout role) const {
  std::size_t index = std::size_t(role);
  // The range check makes MainLayout::Count give null.
  return index < _layouts.size() ? _layouts[index].get() : nullptr;
}
