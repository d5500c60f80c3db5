// The game in a browser: the page passes its address's options as a command line (?seed=3,
// ?no-ads), the asset pack lies preloaded in the virtual file system, and the game starts at the
// native start hook as on a phone. main returns at once; the browser runs the frames.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/assets/AssetIndex.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeBridge.h"
#include "game/automation/CommandLine.h"
#include "web/WebAudio.h"
#include "web/WebHost.h"
#include "web/WebPage.h"
#include "web/WebPlatform.h"

namespace {

// Where the build's --preload-file put the source pack and the generated pictures and sounds.
const std::vector<std::string> AssetFolders = {"/assets/source", "/assets/generated"};

long clockSeed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<long>(
             std::chrono::duration_cast<std::chrono::microseconds>(ticks).count()) &
         0x7fffffffL;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto line = automation::parseCommandLine(argc, argv, error);
  if (!line) {
    // A mistyped address still plays, with the defaults.
    std::fprintf(stderr, "schooltrip: %s; playing with the defaults\n", error.c_str());
    line = automation::CommandLine{};
  }
  auto& assets = eng::AssetIndex::getInstance();
  if (!assets.scan(AssetFolders)) std::fprintf(stderr, "schooltrip: %s\n", assets.error().c_str());
  const long seed = line->seedGiven ? line->seed : clockSeed();
  std::fprintf(stderr, "seed %ld\n", seed);
  eng::random().seed48(seed);

  if (!line->mute) eng::AudioEngine::setInstance(std::make_unique<web::WebAudio>());
  web::WebOptions platform;
  platform.ads = line->ads;
  platform.rewardVideo = line->rewardVideo;
  web::WebPlatform::install(platform);

  AppDelegate::registerWithStartHook();
  nativeStart(nullptr, nullptr);
  eng::Application* app = native::application();
  // The host lives as long as the page: the browser calls it after main has returned.
  static web::WebHost host;
  if (!app) {
    std::fprintf(stderr, "schooltrip: the game could not start\n");
    return 1;
  }
  switch (host.start(*app)) {
    case web::WebHost::Start::Running:
      break;
    case web::WebHost::Start::NoWebGL:
      web::showNoWebGL();
      break;
    case web::WebHost::Start::LaunchFailed:
      std::fprintf(stderr, "schooltrip: the game could not start\n");
      return 1;
  }
  return 0;
}
