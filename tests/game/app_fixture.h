// The app shell headless: the real delegate, screens and host on fixed frames, with the sounds,
// phone-layer calls and log lines they make written down.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/platform/BridgeRegistry.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameScene.h"
#include "game/app/LogoMediator.h"
#include "game/app/StartScene.h"
#include "game/core/GameSoundManager.h"
#include "game/core/GameStatics.h"
#include "tests/engine/EngineFixture.h"

namespace apptest {

class AppFixture : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    static const bool scanned = eng::AssetIndex::getInstance().scan(eng::defaultAssetFolders());
    ASSERT_TRUE(scanned) << eng::AssetIndex::getInstance().error();
    EngineFixture::SetUp();
    auto audio = std::make_unique<eng::RecordingAudio>();
    _audio = audio.get();
    eng::AudioEngine::setInstance(std::move(audio));
    GameSoundManager::getInstance()->reset();
    GameStatics::menuOffY = 0;
    _bridgeListener = eng::BridgeRegistry::getInstance().addListener(
        [this](const eng::BridgeCall& call) { _platformCalls.push_back(call.method); });
    _logListener = eng::addLogListener([this](const std::string& line) { _logs.push_back(line); });
    GameScene::setHouseBuiltObserver([this](int house) { _housesBuilt.push_back(house); });
  }
  void TearDown() override {
    GameScene::setHouseBuiltObserver(nullptr);
    eng::removeLogListener(_logListener);
    eng::BridgeRegistry::getInstance().removeListener(_bridgeListener);
    EngineFixture::TearDown();
    eng::AutoreleasePool::drain();
    eng::AudioEngine::setInstance(nullptr);
  }

  // Launch as the host does it; the logo enters with the first frame.
  void launch() {
    director()->reset();
    director()->setWinSize(_winSize);
    ASSERT_TRUE(_app.applicationDidFinishLaunching());
    step();
  }
  // A host for a house, entered with one frame.
  GameScene* openHost(int house) {
    director()->replaceScene(GameScene::createScene(house, false));
    step();
    return GameScene::gameScene.get();
  }

  // The class of the running scene's root layer, as play scripts name it.
  std::string rootType() const {
    eng::Scene* s = scene();
    if (!s || s->getChildren().empty()) return "";
    return s->getChildren().front()->getTypeName();
  }
  StartScene* startScreen() const { return StartScene::gameStartScene.get(); }
  eng::Node* buttonPart(const char* name) const {
    eng::Node* layout = startScreen() ? startScreen()->getButtonLayout() : nullptr;
    eng::Node* button = layout ? layout->getChildByName("button") : nullptr;
    return button ? button->getChildByName(name) : nullptr;
  }
  // The centre of a node's content in window points.
  static eng::Vec2 centreOf(const eng::Node* node) {
    eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
  }

  int countAudio(const std::string& kind, const std::string& text) const {
    int n = 0;
    for (const eng::AudioEvent& e : _audio->events()) {
      if (e.kind == kind && e.text.rfind(text, 0) == 0) ++n;
    }
    return n;
  }
  int countCalls(const std::string& method) const {
    int n = 0;
    for (const std::string& m : _platformCalls) n += m == method;
    return n;
  }
  int countLogs(const std::string& line) const {
    int n = 0;
    for (const std::string& l : _logs) n += l == line;
    return n;
  }

  eng::Size _winSize = eng::Director::DefaultWinSize;
  AppDelegate _app;
  eng::RecordingAudio* _audio = nullptr;
  std::vector<std::string> _platformCalls;
  std::vector<std::string> _logs;
  std::vector<int> _housesBuilt;
  int _bridgeListener = 0;
  int _logListener = 0;
};

}  // namespace apptest
