/*
 * Builds the house named by the static _houseIndex and swaps it for another inside the same layer.
 * createScene and the delayed step of setLoading write that index; initRoomContent reads it,
 * reached through init for a new host and through replaceLayer for a living one. The static
 * gameScene reference is how the delayed step finds the host again.
 */
#include "game/app/GameScene.h"
#include "game/app/RewardRefresh.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameBGLayer.h"
#include "game/app/GameEffectLayer.h"
#include "game/app/GameMain.h"
#include "game/app/GameSceneHost.h"
#include "game/app/HousePrefetch.h"
#include "game/app/HouseTable.h"
#include "game/app/MenuLayer.h"
#include "game/core/GameOther.h"
#include "game/core/GameSoundManager.h"
#include "game/core/LevelHost.h"

namespace {

GameScene::HouseBuiltObserver& houseBuiltObserver() {
  static GameScene::HouseBuiltObserver observer;
  return observer;
}

constexpr int RebuiltTags[] = {GameScene::BGLayerTag, GameScene::MainTag, GameScene::ContentTag,
                               GameScene::MenuTag, GameScene::EffectTag};

}  // namespace

// Both statics must be written before create(), because create() runs init(), which builds the
// house at once.
eng::Scene* GameScene::createScene(int houseType, bool refresh) {
  _houseIndex = houseType;
  isrefresh = refresh;
  auto* scene = eng::Scene::create();
  scene->addChild(GameScene::create());
  return scene;
}

GameScene* GameScene::create() {
  auto* host = new GameScene();
  host->init();
  host->autorelease();
  return host;
}

// The station indices are reset here and not in initRoomContent, so replaceLayer keeps them. The
// host interface is installed before any content that may call it is made.
bool GameScene::init() {
  if (!eng::Layer::init()) return false;
  curIdx = 0;
  lastIdx = 0;
  LevelHost::install(&GameSceneHost::instance());
  rewardrefresh::install();
  initRoomContent();
  return true;
}

GameBGLayer* GameScene::getBGLayer() const { return _bgLayer.get(); }
MenuLayer* GameScene::getMenuLayer() const { return _menuLayer.get(); }

// An index without a table row becomes the map, and _houseIndex is rewritten too, so the observer
// and later readers see the house really built. The second lookup cannot fail, since the table has
// a map row.
void GameScene::initRoomContent() {
  const HouseEntry* house = HouseTable::find(_houseIndex);
  if (!house) {
    eng::log("GameScene: there is no house %d; the map is shown instead", _houseIndex);
    _houseIndex = House::Map;
    house = HouseTable::find(_houseIndex);
  }
  // What was read ahead for this house stays through the sweep below, until its nodes hold it.
  const std::vector<eng::RefPtr<eng::Texture>> readAhead = HousePrefetch::takeFor(_houseIndex);
  // The house's pictures share atlas pages of their own; the last house's go once undrawn.
  eng::TextureCache::getInstance().beginAtlasSet();

  GameBGLayer* background = GameBGLayer::create(_houseIndex);
  _bgLayer = background;
  addChild(background, 0, BGLayerTag);

  GameMain* main = GameMain::create();
  gameMediator = main;
  addChild(main, 0, MainTag);

  if (house->music) GameSoundManager::getInstance()->playBgSound(house->music);
  addChild(house->makeContent(_houseIndex), 0, ContentTag);

  createMenuLayer(house->menuFirstFlag, house->menuSecondFlag);
  // On a new host's first build the reference is set only here: while its background, mediator and
  // content are made, it still names the previous host or none.
  gameScene = this;

  // Dropping the old instance makes getInstance() supply a layer for this build instead of one
  // that belonged to the children before it.
  GameEffectLayer::_s_instance.reset();
  addChild(GameEffectLayer::getInstance(), EffectZ, EffectTag);

  if (houseBuiltObserver()) houseBuiltObserver()(_houseIndex);
}

void GameScene::createMenuLayer(bool firstFlag, bool secondFlag) {
  _menuFirstFlag = firstFlag;
  _menuSecondFlag = secondFlag;
  MenuLayer* menu = MenuLayer::create();
  _menuLayer = menu;
  addChild(menu);
  menu->menuButton(nullptr, false, firstFlag, secondFlag);
  menu->setTag(MenuTag);
}

// The picture carries none of the rebuilt tags, so replaceLayer leaves it alone and its sequence
// can go on to RemoveSelf. It also carries the read-ahead, which continues where it was if the
// same house had already been started.
void GameScene::setLoading(eng::Node* node, int houseType, int delaySeconds) {
  if (!node) return;
  eng::Size win = eng::Director::getInstance()->getWinSize();
  auto* loading = eng::Sprite::create("loading.png");
  loading->setPosition(win.width / 2, win.height / 2);
  node->addChild(loading, 0);
  loading->setScale(GameOther::getWindowBigScale());
  HousePrefetch::start(loading, houseType);
  // Once the rebuilt children cover the picture it has done its job; left in place, every
  // level switch would add one more full-screen picture drawn under the game for good.
  loading->runAction(eng::Sequence::create(
      eng::DelayTime::create(float(delaySeconds)), eng::CallFunc::create([houseType] {
        // Written only after the delay, so the old content still reads its own index while it runs
        // under the picture.
        _houseIndex = houseType;
        if (GameScene* host = gameScene.get()) host->replaceLayer();
      }),
      eng::RemoveSelf::create(), nullptr));
}

// The old children go before the new ones are built, as both use the same tags and a lookup by tag
// must not meet two of them.
void GameScene::replaceLayer() {
  eng::log("replaceLayer 240");
  for (int tag : RebuiltTags) {
    if (eng::Node* child = getChildByTag(tag)) child->removeFromParent();
  }
  initRoomContent();
  eng::log("replaceLayer 252");
}

void GameScene::setHouseBuiltObserver(HouseBuiltObserver observer) {
  houseBuiltObserver() = std::move(observer);
}
