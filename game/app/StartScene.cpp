#include "game/app/StartScene.h"

#include "engine/actions/Actions.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/effects/Skeleton.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameScene.h"
#include "game/core/ADManager.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"

namespace {

// Every effect the levels may play, loaded ahead so the first press of a tool does not stall.
// Two files are listed twice; a second preload of a file changes nothing.
constexpr const char* PreloadedEffects[] = {
    "mianmo.mp3",        "fenpu.wav",     "tiedongxi.mp3",  "liftbutton.mp3", "penshui.mp3",
    "buttonclothes.mp3", "buttonup.mp3",  "takephotos.mp3", "buttonup.mp3",   "jianzi.mp3",
    "miehuoqi.mp3",      "goushumao.mp3", "penshui.mp3",
};

// The intro characters (qiuyou: ball friends) running in (kaichang: opening), then idling
// (daiji: standing by).
constexpr const char* IntroJson = "qiuyou_kaichnag.json";
constexpr const char* IntroAtlas = "qiuyou_kaichnag.atlas";
constexpr const char* IntroAnimation = "kaichang";
constexpr const char* IdleAnimation = "daiji";

// The sky and the lawn behind the characters: without them the screen would be black, and all
// black for the moment before the characters run in.
constexpr const char* BackgroundLayout = "bg_start.csb";
constexpr int BackgroundZ = 1;
constexpr int SkeletonZ = 2;
constexpr int ButtonZ = 3;
constexpr int LoadingZ = 3;
constexpr float ButtonPopSeconds = 0.1f;
constexpr float ButtonPopScale = 1.1f;
constexpr float RingTurnSeconds = 2.0f;
constexpr float GlowFadeSeconds = 0.5f;
constexpr float PressTurnSeconds = 0.5f;
constexpr const char* ButtonTimerKey = "StartScene::scheduleUpdate";

}  // namespace

eng::Scene* StartScene::createScene(bool noStart) {
  _isNoStart = noStart;
  auto* scene = eng::Scene::create();
  scene->addChild(StartScene::create());
  return scene;
}

StartScene* StartScene::create() {
  auto* layer = new StartScene();
  layer->init();
  layer->autorelease();
  return layer;
}

bool StartScene::init() {
  if (!eng::Layer::init()) return false;
  eng::TextureCache::getInstance().addImage("getfree.png");
  isStarted = false;
  isIntroPending = true;
  GameSoundManager::getInstance()->playBgSound("bg_start.mp3");
  registerInput();
  addChild(GameReaderManager::getNodeReaderFile(BackgroundLayout, "center", 1), BackgroundZ);

  // Start button layout: begin1 a spinning ring, begin2 a blinking glow, begin3 the button.
  eng::Node* layout = GameReaderManager::getNodeReaderFile("StartButton.csb", "center", 1);
  buttonLayout = layout;
  addChild(layout, ButtonZ);
  layout->setVisible(false);

  eng::Size win = eng::Director::getInstance()->getWinSize();
  eng::log("w::::%f", win.width);
  eng::log("h::::%f", win.height);
  gameStartScene = this;
  addIntro();
  preloadEffects();
  if (_isNoStart) ADManager::hideBanner();
  return true;
}

eng::Skeleton* StartScene::getIntroSkeleton() const { return introSkeleton.get(); }

void StartScene::registerInput() {
  eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
  // Not swallowing: the start screen has nothing below it that a touch could be kept from.
  auto* touches = eng::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  touches->onTouchMoved = [](eng::Touch*, eng::Event*) {};
  touches->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onStartTouchEnded(touch); };
  dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

  auto* keys = eng::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](int code, eng::Event*) { onBackKey(code); };
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void StartScene::addIntro() {
  eng::Size win = eng::Director::getInstance()->getWinSize();
  eng::Skeleton* intro = eng::Skeleton::createWithFile(IntroJson, IntroAtlas, 1.0f);
  introSkeleton = intro;
  intro->setVisible(true);
  intro->setScale(win.width / 768.0f, win.height / 1024.0f);
  intro->setAnchorPoint(eng::Vec2(0, 0));
  intro->setPosition(0, 0);
  intro->addAnimation(0, IntroAnimation, false, 0);
  intro->addAnimation(0, IdleAnimation, true, 0);
  addChild(intro, SkeletonZ);
  // Every loop of the idle animation completes too; only the end of the intro may show the
  // button, which the pending flag sees to.
  intro->setCompleteListener([](int, int) {
    StartScene* screen = gameStartScene.get();
    if (screen && screen->isIntroPending) screen->initAnimation();
  });
}

void StartScene::preloadEffects() {
  for (const char* file : PreloadedEffects) eng::AudioEngine::getInstance()->preloadEffect(file);
}

eng::Node* StartScene::findButtonPart(const char* name) const {
  eng::Node* layout = buttonLayout.get();
  eng::Node* button = layout ? layout->getChildByName("button") : nullptr;
  return button ? button->getChildByName(name) : nullptr;
}

void StartScene::initAnimation() {
  eng::Node* layout = buttonLayout.get();
  if (!layout) return;
  layout->setVisible(true);
  if (eng::Node* button = layout->getChildByName("button")) {
    button->setScale(0);
    button->setVisible(true);
    button->runAction(eng::Sequence::create(
        eng::ScaleTo::create(ButtonPopSeconds, ButtonPopScale), eng::CallFunc::create([this] {
          schedule([this](float dt) { scheduleUpdate(dt); }, 0, 0, 0, ButtonTimerKey);
        }),
        nullptr));
  }
  isIntroPending = false;
}

void StartScene::scheduleUpdate(float) {
  unschedule(ButtonTimerKey);
  if (eng::Node* ring = findButtonPart("begin1")) {
    ring->runAction(eng::RepeatForever::create(eng::RotateBy::create(RingTurnSeconds, 360)));
  }
  if (eng::Node* glow = findButtonPart("begin2")) {
    glow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FadeOut::create(GlowFadeSeconds), eng::DelayTime::create(GlowFadeSeconds),
        eng::FadeIn::create(GlowFadeSeconds), nullptr)));
  }
}

void StartScene::onStartTouchEnded(eng::Touch* touch) {
  eng::Node* start = findButtonPart("begin3");
  if (!start) return;
  // Only where the finger leaves the screen counts, wherever it went down.
  bool onButton = GameOther::getIsClickNode(start, touch->getLocation());
  if (!onButton || isStarted || isIntroPending) {
    start->setOpacity(255);
    return;
  }
  GameSoundManager::getInstance()->playEffect("buttonup.mp3");
  isStarted = true;
  start->runAction(eng::Sequence::create(eng::RotateBy::create(PressTurnSeconds, 360),
                                         eng::CallFunc::create([this] { setLoading(this, 0); }),
                                         nullptr));
}

void StartScene::onBackKey(int keyCode) {
  if (keyCode == eng::KeyCode::Back) ADManager::showAlert();
}

void StartScene::setLoading(eng::Node* node, int houseType) {
  if (!node) return;
  eng::Size win = eng::Director::getInstance()->getWinSize();
  auto* loading = eng::Sprite::create("loading.png");
  loading->setPosition(win.width / 2, win.height / 2);
  node->addChild(loading, LoadingZ);
  loading->setScale(GameOther::getWindowBigScale());
  loading->runAction(eng::Sequence::create(
      eng::DelayTime::create(LoadingSeconds), eng::CallFunc::create([houseType] {
        eng::Director::getInstance()->replaceScene(GameScene::createScene(houseType, false));
      }),
      nullptr));
}
