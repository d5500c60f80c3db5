// The per-level main mediator (tag 1112): it loads the level-start illustration and the shared
// character layouts of the house, which the levels then take over.
#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "game/app/HouseTable.h"
#include "game/framework/GameDropMediator.h"

class GameMain : public GameDropMediator {
 public:
  // Built for GameScene::_houseIndex.
  static GameMain* create();
  bool init() override;

  int getHouseIndex() const { return _houseIndex; }
  // The illustration layout "chahua.csb" (chahua: illustration): loaded for every house, added
  // by the level that shows it; null once the level has closed it.
  eng::Node* getChaHuaNode() const { return _chaHuaNode.get(); }
  void setChaHuaNode(eng::Node* node) { _chaHuaNode = node; }
  // A shared layout of this house, a child of this mediator until a level takes it; null when
  // the house has none of that kind.
  eng::Node* getLayout(MainLayout role) const;

  static inline eng::WeakRef<GameMain> gameMainInstance;

 protected:
  GameMain() = default;

 private:
  int _houseIndex = 0;
  // Held here: until a level adds it somewhere nothing else would keep it alive.
  eng::RefPtr<eng::Node> _chaHuaNode;
  std::array<eng::WeakRef<eng::Node>, std::size_t(MainLayout::Count)> _layouts;
};
