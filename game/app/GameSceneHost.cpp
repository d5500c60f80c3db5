/*
 * Passes the calls of the LevelHost interface on to the current GameScene, background layer and
 * GameMain. It keeps no state of its own, so one object serves each host in turn, and the house
 * index lives only in GameScene.
 */
#include "game/app/GameSceneHost.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameBGLayer.h"
#include "game/app/GameMain.h"
#include "game/app/GameScene.h"
#include "game/app/HousePrefetch.h"
#include "game/app/MenuLayer.h"
#include "game/core/LevelHost.h"

namespace {

// Every call reads the host's weak references afresh: a host that has gone answers null and
// does nothing.
class SceneHost final : public LevelHost {
 public:
  int houseIndex() const override { return GameScene::_houseIndex; }
  // Stores the number and builds nothing; the next initRoomContent acts on it.
  void setHouseIndex(int houseType) override { GameScene::_houseIndex = houseType; }

  // Without a living host the node is null, and GameScene::setLoading returns before it shows a
  // picture or plans a switch.
  void setLoading(int houseType, int delaySeconds) override {
    GameScene::setLoading(GameScene::gameScene.get(), houseType, delaySeconds);
  }

  // The new scene is built in full before the fade is requested, so houseIndex() already gives the
  // new house while the old scene is still on screen.
  void crossFadeTo(int houseType, bool refresh, float seconds) override {
    eng::Director::getInstance()->replaceSceneWithFade(GameScene::createScene(houseType, refresh),
                                                       seconds);
  }

  void readAhead(eng::Node* carrier, int houseType) override {
    HousePrefetch::start(carrier, houseType);
  }

  // MenuLayer reads the two flags only when the touch is null, to build its buttons. For a real
  // touch just passedOn matters, so the fixed true values have no effect there.
  bool menuButton(eng::Touch* touch, bool passedOn) override {
    GameScene* host = GameScene::gameScene.get();
    MenuLayer* menu = host ? host->getMenuLayer() : nullptr;
    if (!menu) return false;
    if (passedOn) return menu->menuButton(touch, true, true, true);
    return menu->menuButton(touch, false, host->getMenuFirstFlag(), host->getMenuSecondFlag());
  }

  eng::Node* hostLayer() const override { return GameScene::gameScene.get(); }

  eng::Node* menuLayer() const override {
    GameScene* host = GameScene::gameScene.get();
    return host ? host->getMenuLayer() : nullptr;
  }

  eng::Node* backgroundLayer() const override { return GameBGLayer::gameBGLayer.get(); }

  eng::Node* backgroundNode() const override {
    GameBGLayer* background = GameBGLayer::gameBGLayer.get();
    return background ? background->getBackgroundNode() : nullptr;
  }

  eng::Node* chaHuaNode() const override {
    GameMain* main = GameMain::gameMainInstance.get();
    return main ? main->getChaHuaNode() : nullptr;
  }

  void releaseChaHua() override {
    if (GameMain* main = GameMain::gameMainInstance.get()) main->setChaHuaNode(nullptr);
  }

  eng::Node* sharedLayout(MainLayout role) const override {
    GameMain* main = GameMain::gameMainInstance.get();
    return main ? main->getLayout(role) : nullptr;
  }
};

}  // namespace

namespace GameSceneHost {

// The object lives until the program ends, so the pointer that GameScene::init installs stays
// valid from one host to the next.
LevelHost& instance() {
  static SceneHost host;
  return host;
}

}  // namespace GameSceneHost
