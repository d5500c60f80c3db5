#include "program/HeadlessGame.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "desktop/DesktopPlatform.h"
#include "program/AssetLocation.h"
#include "engine/assets/AssetIndex.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/render/OffscreenFrames.h"
#include "engine/render/Snapshot.h"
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

// FNV-1a: a stable 64-bit name for what a run is.
class RunName {
 public:
  RunName& add(const std::string& text) {
    for (unsigned char c : text) _hash = (_hash ^ c) * 1099511628211ull;
    // A separator, so that ("ab", "c") and ("a", "bc") differ.
    _hash = (_hash ^ 0xffu) * 1099511628211ull;
    return *this;
  }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, _hash);
    return text;
  }

 private:
  std::uint64_t _hash = 14695981039346656037ull;
};

// The photos the game saves in a headless run go to a folder of the run's own, so that runs at
// the same time never write over each other's pictures. A script run is named after all that
// decides its pictures (its options and the script itself): the same run finds the same folder
// and prints the same output every time, and two runs that differ never share one. The commands
// of a conversation are not known ahead, so a conversation takes a folder of its process.
std::string runPicturesFolder(const HeadlessOptions& options, const std::string* script) {
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  const std::filesystem::path root = temp / "schooltrip-headless";
  if (!script) {
    return (root / ("conversation-" + std::to_string(::getpid()) + "-" +
                    std::to_string(static_cast<long long>(std::time(nullptr)))))
        .string();
  }
  RunName name;
  name.add(std::to_string(options.seed))
      .add(std::to_string(options.windowSize.width))
      .add(std::to_string(options.windowSize.height))
      .add(options.assetsFolder)
      .add(options.ads ? "ads" : "no-ads")
      .add(options.rewardVideo ? "reward" : "no-reward")
      .add(*script);
  return (root / ("run-" + name.hex())).string();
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

int runHeadless(const HeadlessOptions& options, std::istream& input, std::ostream& out) {
  // A script is read whole first: it names the run's folder of pictures.
  std::string text;
  std::istringstream whole;
  if (!options.conversation) {
    text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    whole.str(text);
  }
  std::istream& script = options.conversation ? input : whole;

  // The pack is the tool's own business: its complaints go to standard error only.
  scanAssets(options.assetsFolder);
  eng::setLogToStderr(false);

  eng::Director::getInstance()->setWinSize(options.windowSize);
  std::unique_ptr<eng::OffscreenFrames> frames;
  if (options.gl) {
    std::string error;
    frames = eng::OffscreenFrames::start(options.windowSize, error);
    if (!frames) {
      std::fprintf(stderr, "schooltrip: --gl: %s\n", error.c_str());
      return ExitNoGLContext;
    }
  }
  auto recorder = std::make_unique<eng::RecordingAudio>();
  eng::RecordingAudio* audio = recorder.get();
  eng::AudioEngine::setInstance(std::move(recorder));
  eng::random().seed48(options.seed);

  desktop::DesktopOptions platform;
  platform.headless = true;
  platform.ads = options.ads;
  platform.rewardVideo = options.rewardVideo;
  platform.picturesFolder = runPicturesFolder(options, options.conversation ? nullptr : &text);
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
  // What the pictures keep goes while the context it may belong to (--gl) is still current.
  eng::Snapshot::shared().release();
  return exitCode;
}

}  // namespace automation
