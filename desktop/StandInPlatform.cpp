#include "desktop/StandInPlatform.h"

#include <functional>

#include "desktop/DesktopOverlay.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/BridgeRegistry.h"
#include "engine/scene/Node.h"
#include "game/app/NativeBridge.h"
#include "game/core/PlatformClasses.h"

namespace desktop {

namespace {

constexpr const char* RewardKey = "standin.reward.ready";
constexpr const char* BannerKey = "standin.banner.shown";

using platform::MethodEntry;
using platform::Methods;

}  // namespace

StandInPlatform::StandInPlatform(const DesktopOptions& options) : _options(options) {
  registerMethods();
  if (_options.headless) return;
  if (_options.ads) _overlay = std::make_unique<DesktopOverlay>();
  _timers = eng::Node::create();
  _timers->retain();
  if (_options.rewardVideo) scheduleRewardReport(_options.rewardReadySeconds);
}

StandInPlatform::~StandInPlatform() {
  unregisterMethods();
  if (_timers) {
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(_timers);
    _timers->release();
  }
}

DesktopOverlay& StandInPlatform::ensureOverlay() {
  if (!_overlay) _overlay = std::make_unique<DesktopOverlay>();
  return *_overlay;
}

void StandInPlatform::registerMethods() {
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
  // The quit message is no advertisement: it shows even with --no-ads.
  add(Methods[4], [this] { ensureOverlay().showQuitDialog(); });
  add(Methods[5], [this] { showRewardVideo(); });
  registry.registerMethod(Methods[6].className, Methods[6].method, Methods[6].signature,
                          [this] { return getSDPictures(); });
  add(Methods[7], [this] { savePrintScreen(); });
  add(Methods[8], [this] { sendEmailPrintScreen(); });
}

void StandInPlatform::unregisterMethods() {
  auto& registry = eng::BridgeRegistry::getInstance();
  for (const MethodEntry& m : Methods) registry.unregisterMethod(m.className, m.method, m.signature);
}

void StandInPlatform::scheduleRewardReport(float seconds) {
  eng::Director::getInstance()->getScheduler()->schedule(
      [](float) { PlatformActivity_cacheRewardDone(true, 1); }, _timers, 0, 0, seconds, false,
      RewardKey);
}

void StandInPlatform::showInterstitial() {
  if (!_options.ads) return;
  // None in the first minute of play, none within a minute of the last.
  if (!_pacing.allow(eng::Director::getInstance()->getGameTime())) {
    eng::log("ad skipped: too soon");
    return;
  }
  if (_overlay && !_options.headless) _overlay->showInterstitial(_options.interstitialSeconds);
}

void StandInPlatform::showRewardVideo() {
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

}  // namespace desktop
