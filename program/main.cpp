// The program: reads the command line, then either opens the window and plays, or runs a play
// script headless. Either way the game starts at the native start hook, as on a phone.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "desktop/DesktopPlatform.h"
#include "engine/assets/AssetIndex.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DriverWarmUp.h"
#include "engine/platform/SdlHost.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeBridge.h"
#include "game/automation/CommandLine.h"
#include "game/core/ParentalGate.h"
#include "program/AssetLocation.h"
#include "program/HeadlessGame.h"
#include "program/LastResort.h"

namespace {

// Kept in step with the project version in the top CMakeLists.txt.
constexpr const char* Version = SCHOOLTRIP_VERSION;

constexpr int ExitBadArguments = 2;
constexpr int ExitNoDisplay = 3;

int playHeadless(const automation::CommandLine& line) {
  automation::HeadlessOptions options;
  options.seed = line.seed;
  options.windowSize = eng::Size(static_cast<float>(line.width), static_cast<float>(line.height));
  options.assetsFolder = line.assetsFolder;
  options.ads = line.ads;
  options.rewardVideo = line.rewardVideo;
  options.gl = line.gl;
  if (line.script == "-") {
    options.conversation = true;
    return automation::runHeadless(options, std::cin, std::cout);
  }
  // Read whole before the game starts, so that an unreadable script costs nothing but a line.
  std::error_code ec;
  std::ifstream file(line.script, std::ios::binary);
  std::string text;
  if (file && !std::filesystem::is_directory(line.script, ec)) {
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (!file || file.bad() || std::filesystem::is_directory(line.script, ec)) {
    std::fprintf(stderr, "schooltrip: cannot read the script \"%s\"\n", line.script.c_str());
    return ExitBadArguments;
  }
  std::istringstream script(text);
  return automation::runHeadless(options, script, std::cout);
}

// A different seed each run, so that every game shows new shopping lists; logged so that a
// run can be played again with --seed.
long clockSeed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch();
  const long micro = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(ticks).count());
  return (micro ^ (static_cast<long>(::getpid()) << 20)) & 0x7fffffffL;
}

// The phone layer unregisters from the bridge registry, a static of its own: it must go while
// the registry is still there, on every way out of the window.
struct PlatformInstalled {
  explicit PlatformInstalled(const desktop::DesktopOptions& options) {
    desktop::DesktopPlatform::install(options);
  }
  ~PlatformInstalled() { desktop::DesktopPlatform::uninstall(); }
  PlatformInstalled(const PlatformInstalled&) = delete;
  PlatformInstalled& operator=(const PlatformInstalled&) = delete;
};

int playInWindow(const automation::CommandLine& line) {
  // The GL driver loads while video starts and the game gets ready; over before the window.
  eng::DriverWarmUp warmUp;
  eng::HostOptions host;
  if (eng::worthWarmingUp(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
    host.videoStarting = [&warmUp] { warmUp.start(); };
  }
  host.windowSize = {line.width, line.height};
  host.fullscreen = line.fullscreen;
  host.sound = !line.mute;
  host.iconFile = program::iconFile();
  eng::SdlHost window(host);
  // Say so before anything starts, so the one line is all a user without a display sees.
  if (!window.canShowWindow()) {
    std::fprintf(stderr,
                 "schooltrip: no display available; use --headless to run without a window\n");
    return ExitNoDisplay;
  }

  auto& assets = eng::AssetIndex::getInstance();
  if (!assets.scan(line.assetsFolder.empty() ? program::assetFolders()
                                             : std::vector<std::string>{line.assetsFolder})) {
    std::fprintf(stderr, "schooltrip: %s\n", assets.error().c_str());
  }
  const long seed = line.seedGiven ? line.seed : clockSeed();
  std::fprintf(stderr, "seed %ld\n", seed);
  eng::random().seed48(seed);
  // Each run asks the grown-ups other numbers; headless runs keep the gate's fixed seed.
  ParentalGate::seed(seed);
  desktop::DesktopOptions platform;
  platform.ads = line.ads;
  platform.rewardVideo = line.rewardVideo;
  PlatformInstalled installed(platform);

  AppDelegate::registerWithStartHook();
  nativeStart(nullptr, nullptr);
  eng::Application* app = native::application();
  if (!app) {
    std::fprintf(stderr, "schooltrip: the game could not start\n");
    return 1;
  }
  // The window's context is the next use of EGL: the warm-up has to be out of the driver.
  warmUp.finish();
  eng::HostResult result = window.run(*app);
  switch (result) {
    case eng::HostResult::Closed:
      return 0;
    case eng::HostResult::NoDisplay:
      std::fprintf(stderr,
                   "schooltrip: no display available; use --headless to run without a window\n");
      return ExitNoDisplay;
    case eng::HostResult::NoGLContext:
      std::fprintf(stderr, "schooltrip: no OpenGL ES 2 context (%s); use --headless to run without a window\n",
                   window.error().c_str());
      return ExitNoDisplay;
    case eng::HostResult::LaunchFailed:
      std::fprintf(stderr, "schooltrip: the game could not start\n");
      return 1;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto line = automation::parseCommandLine(argc, argv, error);
  if (!line) {
    std::fprintf(stderr, "schooltrip: %s (%s)\n", error.c_str(), automation::Usage);
    return ExitBadArguments;
  }
  if (line->help) {
    std::printf("%s", automation::helpText().c_str());
    return 0;
  }
  if (line->version) {
    std::printf("schooltrip %s\n", Version);
    return 0;
  }
  // Every loader and command catches its own faults; what still escapes ends the game with a
  // line and an exit code, and the window and the phone layer are taken down on the way out.
  if (line->headless)
    return program::runGuarded("the headless game", [&] { return playHeadless(*line); });
  return program::runGuarded("the game", [&] { return playInWindow(*line); });
}
