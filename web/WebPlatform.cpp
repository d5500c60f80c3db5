#include "web/WebPlatform.h"

#include <filesystem>
#include <functional>

#include "desktop/DesktopOverlay.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/BridgeRegistry.h"
#include "engine/scene/Node.h"
#include "game/app/NativeBridge.h"
#include "game/core/PlatformClasses.h"
#include "web/WebPage.h"

namespace web {

namespace {

std::unique_ptr<WebPlatform>& installed() {
  static std::unique_ptr<WebPlatform> platform;
  return platform;
}

constexpr const char* RewardKey = "web.reward.ready";
constexpr const char* BannerKey = "web.banner.shown";
// Photos are written into the page's memory, then handed to the browser as downloads.
constexpr const char* PhotoFolder = "/photos";
constexpr const char* MailSubject = "A photo from School Trip";
constexpr const char* MailBody =
    "Here is a photo from School Trip. It was saved to this device's downloads as %s; "
    "attach it to this message to send it.";

using platform::MethodEntry;
using platform::Methods;

std::string baseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

WebPlatform& WebPlatform::install(const WebOptions& options) {
  installed().reset();
  installed().reset(new WebPlatform(options));
  return *installed();
}

void WebPlatform::uninstall() { installed().reset(); }

WebPlatform* WebPlatform::getInstance() { return installed().get(); }

WebPlatform::WebPlatform(const WebOptions& options) : _options(options) {
  registerMethods();
  if (_options.ads) _overlay = std::make_unique<desktop::DesktopOverlay>();
  _timers = eng::Node::create();
  _timers->retain();
  if (_options.rewardVideo) scheduleRewardReport(_options.rewardReadySeconds);
}

WebPlatform::~WebPlatform() {
  unregisterMethods();
  eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(_timers);
  _timers->release();
}

void WebPlatform::registerMethods() {
  auto& registry = eng::BridgeRegistry::getInstance();
  auto add = [&](const MethodEntry& m, std::function<void()> body) {
    registry.registerMethod(m.className, m.method, m.signature, [body] {
      body();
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
  add(Methods[2], [this] { showInterstitial(); });
  add(Methods[3], [this] { showInterstitial(); });
  add(Methods[4], [this] {
    // The quit message is no advertisement: it shows without ads too.
    if (!_overlay) _overlay = std::make_unique<desktop::DesktopOverlay>();
    _overlay->showQuitDialog();
  });
  add(Methods[5], [this] { showRewardVideo(); });
  registry.registerMethod(Methods[6].className, Methods[6].method, Methods[6].signature,
                          [this] { return getSDPictures(); });
  add(Methods[7], [this] { savePrintScreen(); });
  add(Methods[8], [this] { sendEmailPrintScreen(); });
}

void WebPlatform::unregisterMethods() {
  auto& registry = eng::BridgeRegistry::getInstance();
  for (const MethodEntry& m : Methods) registry.unregisterMethod(m.className, m.method, m.signature);
}

void WebPlatform::scheduleRewardReport(float seconds) {
  eng::Director::getInstance()->getScheduler()->schedule(
      [](float) { PlatformActivity_cacheRewardDone(true, 1); }, _timers, 0, 0, seconds, false,
      RewardKey);
}

void WebPlatform::showInterstitial() {
  if (!_options.ads) return;
  // Paced as the desktop paces them: none in the first minute, none within a minute of the last.
  if (!_pacing.allow(eng::Director::getInstance()->getGameTime())) {
    eng::log("ad skipped: too soon");
    return;
  }
  if (_overlay) _overlay->showInterstitial(_options.interstitialSeconds);
}

void WebPlatform::showRewardVideo() {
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

std::string WebPlatform::getSDPictures() {
  std::error_code error;
  std::filesystem::create_directories(PhotoFolder, error);
  _lastPicture = std::string(PhotoFolder) + "/school-trip-photo-" + std::to_string(++_pictures) +
                 ".png";
  return _lastPicture;
}

bool WebPlatform::pictureWritten(const char* what) const {
  if (_lastPicture.empty()) {
    eng::log("%s: no photo taken yet", what);
    return false;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(_lastPicture, error) ||
      std::filesystem::file_size(_lastPicture, error) == 0) {
    eng::log("%s: %s was not written", what, _lastPicture.c_str());
    return false;
  }
  return true;
}

void WebPlatform::savePrintScreen() {
  if (!pictureWritten("screenshots")) return;
  if (!offerDownload(_lastPicture, "image/png")) {
    eng::log("screenshots: the browser could not take %s", _lastPicture.c_str());
    return;
  }
  ++_downloads;
  eng::log("screenshots: offered %s as a download", baseName(_lastPicture).c_str());
  if (!_overlay) _overlay = std::make_unique<desktop::DesktopOverlay>();
  _overlay->showPhotoTaken(_lastPicture);
}

void WebPlatform::sendEmailPrintScreen() {
  if (!pictureWritten("e-mail")) return;
  // A mailto: link carries no attachment: the photo goes to the downloads for the parent to add.
  if (offerDownload(_lastPicture, "image/png")) ++_downloads;
  char body[512];
  std::snprintf(body, sizeof body, MailBody, baseName(_lastPicture).c_str());
  openMail(MailSubject, body);
  ++_mails;
  eng::log("e-mail: opened a message for %s", baseName(_lastPicture).c_str());
}

}  // namespace web
