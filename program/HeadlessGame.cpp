#include "program/HeadlessGame.h"

#include <cstdio>
#include <memory>

#include "desktop/DesktopPlatform.h"
#include "program/AssetLocation.h"
#include "engine/assets/AssetIndex.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameScene.h"
#include "game/app/NativeBridge.h"
#include "game/automation/EventLog.h"
#include "game/automation/EventTap.h"
#include "game/automation/GameStateJson.h"
#include "game/automation/ScriptRunner.h"

namespace automation {

namespace {

// The host is the running scene's root layer; during a rebuild's wait it still shows the old
// house.
std::optional<int> shownHouse() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  GameScene* host = GameScene::gameScene.get();
  if (!scene || !host || host->getParent() != scene) return std::nullopt;
  return GameScene::_houseIndex;
}

RunnerHooks gameHooks() {
  RunnerHooks hooks;
  hooks.enterBackground = [] {
    if (eng::Application* app = native::application()) app->applicationDidEnterBackground();
  };
  hooks.enterForeground = [] {
    if (eng::Application* app = native::application()) app->applicationWillEnterForeground();
  };
  hooks.bannerShown = [] { ADBannerManager_callback(); };
  hooks.rewardCache = [](bool ready, int count) { PlatformActivity_cacheRewardDone(ready, count); };
  hooks.shownHouse = shownHouse;
  hooks.data = gameStateJson;
  return hooks;
}

void scanAssets(const std::string& folder) {
  auto& assets = eng::AssetIndex::getInstance();
  std::vector<std::string> folders =
      folder.empty() ? program::assetFolders() : std::vector<std::string>{folder};
  if (!assets.scan(folders)) std::fprintf(stderr, "schooltrip: %s\n", assets.error().c_str());
}

// Launches as the phone does: the start hook creates the delegate, the engine reports the
// end of launch. False when the game did not start.
bool launch() {
  AppDelegate::registerWithStartHook();
  nativeStart(nullptr, nullptr);
  eng::Application* app = native::application();
  if (!app) return false;
  app->initGLContextAttrs();
  return app->applicationDidFinishLaunching();
}

}  // namespace

int runHeadless(const HeadlessOptions& options, std::istream& script, std::ostream& out) {
  // The pack is the tool's own business: its complaints go to standard error only.
  scanAssets(options.assetsFolder);
  eng::setLogToStderr(false);

  eng::Director::getInstance()->setWinSize(options.windowSize);
  auto recorder = std::make_unique<eng::RecordingAudio>();
  eng::RecordingAudio* audio = recorder.get();
  eng::AudioEngine::setInstance(std::move(recorder));
  eng::random().seed48(options.seed);

  desktop::DesktopOptions platform;
  platform.headless = true;
  platform.ads = options.ads;
  platform.rewardVideo = options.rewardVideo;
  desktop::DesktopPlatform::install(platform);

  EventLog log(out);
  int exitCode = 0;
  {
    EventTap tap(log, audio);
    if (!launch()) {
      std::fprintf(stderr, "schooltrip: the game could not start\n");
      log.flush();
      desktop::DesktopPlatform::uninstall();
      return 1;
    }
    ScriptRunner runner(log, gameHooks(), options.seed);
    log.flush();
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      bool goOn = runner.runLine(number, line);
      if (options.conversation) {
        log.plain("done " + std::to_string(number));
        log.flush();
      }
      if (!goOn) break;
    }
    exitCode = runner.exitCode();
    log.flush();
  }
  // What the last command let go of (a picture target, say) waits for an end of frame that no
  // longer comes.
  eng::AutoreleasePool::drain();
  desktop::DesktopPlatform::uninstall();
  return exitCode;
}

}  // namespace automation
