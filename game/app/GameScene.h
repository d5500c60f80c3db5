// The scene host: one long-lived layer that builds, for a house index, the background, the main
// mediator, the content (the map or a level), the menu and the effect layer, and rebuilds them
// when the player moves between the map and the levels.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/core/GameStatics.h"

namespace eng {
class Scene;
}
class GameBGLayer;
class GameMain;
class MenuLayer;

class GameScene : public eng::Layer {
 public:
  // The tags of the five children, found again by the rebuild and by the levels.
  static constexpr int BGLayerTag = 1111;
  static constexpr int MainTag = 1112;
  static constexpr int ContentTag = 1113;
  static constexpr int MenuTag = 1114;
  static constexpr int EffectTag = 1115;
  static constexpr int EffectZ = 11;

  static eng::Scene* createScene(int houseType, bool refresh);
  static GameScene* create();
  bool init() override;
  // Builds the five children for _houseIndex.
  void initRoomContent();
  void createMenuLayer(bool firstFlag, bool secondFlag);
  // The level switch: the loading picture on `node` at once, the rebuild for `houseType` after
  // `delaySeconds`. The old content keeps running under the picture until then.
  static void setLoading(eng::Node* node, int houseType, int delaySeconds);
  // Drops the five children and builds them again for _houseIndex.
  void replaceLayer();

  GameBGLayer* getBGLayer() const;
  MenuLayer* getMenuLayer() const;
  bool getMenuFirstFlag() const { return _menuFirstFlag; }
  bool getMenuSecondFlag() const { return _menuSecondFlag; }

  // Told each time a host has built its children, with the house index it built.
  using HouseBuiltObserver = std::function<void(int houseType)>;
  static void setHouseBuiltObserver(HouseBuiltObserver observer);

  // The station chosen last on the map and the one where the car stands; they outlive every
  // rebuild of one host.
  int curIdx = 0;
  int lastIdx = 0;

  static inline eng::WeakRef<GameScene> gameScene;
  static inline int _houseIndex = 0;
  static inline eng::WeakRef<GameMain> gameMediator;
  // The menu's y while a banner shows; shared with the advertisement bridge.
  static inline float& menuOffY = GameStatics::menuOffY;
  static inline bool isrefresh = false;

 protected:
  GameScene() = default;

 private:
  eng::WeakRef<GameBGLayer> _bgLayer;
  eng::WeakRef<MenuLayer> _menuLayer;
  bool _menuFirstFlag = false;
  bool _menuSecondFlag = false;
};
