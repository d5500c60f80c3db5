#include "desktop/DesktopPlatform.h"

#include <filesystem>

#include "desktop/DesktopOverlay.h"
#include "desktop/PictureFolder.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/BridgeRegistry.h"
#include "engine/scene/Node.h"
#include "game/app/NativeBridge.h"
#include "game/core/PlatformClasses.h"

namespace desktop {

namespace {

std::unique_ptr<DesktopPlatform>& installed() {
  static std::unique_ptr<DesktopPlatform> platform;
  return platform;
}

constexpr const char* RewardKey = "desktop.reward.ready";
constexpr const char* BannerKey = "desktop.banner.shown";

using platform::MethodEntry;
using platform::Methods;

// Headless runs must print the same path every time, so their pictures go to a fixed place.
std::string headlessFolder() {
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return ((ec ? std::filesystem::path("/tmp") : temp) / "schooltrip-headless").string();
}

}  // namespace

DesktopPlatform& DesktopPlatform::install(const DesktopOptions& options) {
  installed().reset();
  installed().reset(new DesktopPlatform(options));
  return *installed();
}

void DesktopPlatform::uninstall() { installed().reset(); }

DesktopPlatform* DesktopPlatform::getInstance() { return installed().get(); }

DesktopPlatform::DesktopPlatform(const DesktopOptions& options)
    : _options(options), _clock([] { return std::time(nullptr); }) {
  registerMethods();
  if (_options.headless) return;
  if (_options.ads) _overlay = std::make_unique<DesktopOverlay>();
  _timers = eng::Node::create();
  _timers->retain();
  if (_options.rewardVideo) scheduleRewardReport(_options.rewardReadySeconds);
}

DesktopPlatform::~DesktopPlatform() {
  unregisterMethods();
  if (_timers) {
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(_timers);
    _timers->release();
  }
}

void DesktopPlatform::registerMethods() {
  auto& registry = eng::BridgeRegistry::getInstance();
  auto add = [&](const MethodEntry& m, std::function<void()> body) {
    registry.registerMethod(m.className, m.method, m.signature, [this, body] {
      if (!_options.headless) body();
      return std::string();
    });
  };
  add(Methods[0], [this] {
    if (!_overlay) return;
    _overlay->showBanner();
    // The phone reports a shown banner between frames, never inside the game's own call.
    eng::Director::getInstance()->getScheduler()->schedule(
        [](float) { ADBannerManager_callback(); }, _timers, 0, 0, 0, false, BannerKey);
  });
  add(Methods[1], [this] { if (_overlay) _overlay->hideBanner(); });
  // The pacing decides headless too, so that a play script sees what a window would show.
  for (const MethodEntry* m : {&Methods[2], &Methods[3]}) {
    registry.registerMethod(m->className, m->method, m->signature, [this] {
      showInterstitial();
      return std::string();
    });
  }
  add(Methods[4], [this] {
    // The quit message is no advertisement: it shows even with --no-ads.
    if (!_overlay) _overlay = std::make_unique<DesktopOverlay>();
    _overlay->showQuitDialog();
  });
  add(Methods[5], [this] { showRewardVideo(); });
  registry.registerMethod(Methods[6].className, Methods[6].method, Methods[6].signature,
                          [this] { return getSDPictures(); });
  add(Methods[7], [this] { savePrintScreen(); });
  add(Methods[8], [this] { sendEmailPrintScreen(); });
}

void DesktopPlatform::unregisterMethods() {
  auto& registry = eng::BridgeRegistry::getInstance();
  for (const MethodEntry& m : Methods) registry.unregisterMethod(m.className, m.method, m.signature);
}

void DesktopPlatform::scheduleRewardReport(float seconds) {
  eng::Director::getInstance()->getScheduler()->schedule(
      [](float) { PlatformActivity_cacheRewardDone(true, 1); }, _timers, 0, 0, seconds, false,
      RewardKey);
}

void DesktopPlatform::showInterstitial() {
  if (!_options.ads) return;
  if (!_pacing.allow(eng::Director::getInstance()->getGameTime())) {
    eng::log("ad skipped: too soon");
    return;
  }
  if (_overlay && !_options.headless) _overlay->showInterstitial(_options.interstitialSeconds);
}

void DesktopPlatform::showRewardVideo() {
  if (!_options.rewardVideo) return;
  // The cached video is used up; the next one is ready a while after this one closes.
  PlatformActivity_cacheRewardDone(false, 0);
  if (!_overlay) {
    scheduleRewardReport(_options.rewardReadySeconds);
    return;
  }
  _overlay->showRewardVideo(_options.rewardVideoSeconds,
                            [this] { scheduleRewardReport(_options.rewardReadySeconds); });
}

std::string DesktopPlatform::getSDPictures() {
  if (_options.headless) {
    const std::string folder =
        _options.picturesFolder.empty() ? headlessFolder() : _options.picturesFolder;
    ensureFolder(folder);
    _lastPicture = (std::filesystem::path(folder) /
                    ("shot-" + std::to_string(++_headlessShots) + ".png"))
                       .string();
    return _lastPicture;
  }
  const std::string folder = _options.picturesFolder.empty()
                                 ? picturesFolder(processEnvironment())
                                 : _options.picturesFolder;
  _lastPicture = newScreenshotPath(folder, _clock());
  return _lastPicture;
}

void DesktopPlatform::savePrintScreen() {
  // The picture is already among the user's pictures: say where.
  if (_lastPicture.empty()) {
    eng::log("screenshots: nothing to save yet");
    return;
  }
  // The game writes the file before it asks; a write that failed leaves nothing to report.
  std::error_code error;
  if (!std::filesystem::is_regular_file(_lastPicture, error) ||
      std::filesystem::file_size(_lastPicture, error) == 0) {
    eng::log("screenshots: not saved: %s was not written", _lastPicture.c_str());
    return;
  }
  eng::log("screenshots: saved %s", _lastPicture.c_str());
  if (!_overlay) _overlay = std::make_unique<DesktopOverlay>();
  _overlay->showPhotoTaken(_lastPicture);
}

void DesktopPlatform::sendEmailPrintScreen() {
  if (_lastPicture.empty()) {
    eng::log("e-mail: no screenshot to send yet");
    return;
  }
  _mail.send(_lastPicture);
}

}  // namespace desktop
