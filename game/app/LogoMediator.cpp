/*
 * Fills the window with one picture, waits, then replaces the whole scene with the start screen.
 * onRun sets up the card and the timer, and endCallBack makes the change.
 */
#include "game/app/LogoMediator.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/StartScene.h"
#include "game/core/ADManager.h"

namespace {
// The card is drawn for a 640 x 960 screen and must cover any window.
constexpr float CardWidth = 640;
constexpr float CardHeight = 960;
}  // namespace

eng::Scene* LogoMediator::createScene() {
  auto* scene = eng::Scene::create();
  scene->addChild(LogoMediator::create());
  return scene;
}

LogoMediator* LogoMediator::create() {
  auto* layer = new LogoMediator();
  layer->init();
  layer->autorelease();
  return layer;
}

void LogoMediator::onRun() {
  ADManager::hideBanner();

  eng::Size win = eng::Director::getInstance()->getWinSize();
  auto* card = eng::Sprite::create("Default.png");
  card->setPosition(win.width / 2, win.height / 2);
  addChild(card);
  // The larger ratio wins, so no edge stays bare. A 1080 x 1920 window gives 1.6875 and 2; at 2
  // the card is 1280 x 1920 and loses 100 on each side.
  card->setScale(std::max(win.width / CardWidth, win.height / CardHeight));

  // The layer itself runs the wait, so the captured this is alive when the callback comes.
  runAction(eng::Sequence::create(eng::DelayTime::create(ShowSeconds),
                                  eng::CallFunc::create([this] { endCallBack(); }), nullptr));
}

void LogoMediator::endCallBack() {
  eng::Director::getInstance()->replaceScene(StartScene::createScene(false));
}
