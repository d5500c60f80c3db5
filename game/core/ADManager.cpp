/*
 * Sends advertisement requests to the platform as static calls through the bridge registry, and
 * handles the reports that come back. A request is a class and method pair handed to call. A
 * banner report moves the running menu and stores the offset in GameStatics. A reward report
 * stores the count and the flag, then, if the cache is ready, runs the registered refreshers, so a
 * screen must register before the report to be refreshed by it.
 */
#include "game/core/ADManager.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/BridgeRegistry.h"
#include "engine/scene/Scene.h"
#include "game/core/GameStatics.h"
#include "game/core/PlatformClasses.h"

namespace {

// The scene host keeps its menu layer under this tag.
constexpr int MenuLayerTag = 1114;
constexpr float BannerDesignHeight = 120.0f;
constexpr float DesignHeight = 1024.0f;

struct Outgoing {
  const char* className;
  const char* method;
};
constexpr Outgoing Banner{platform::UtilityClass, "showAdmobJNI"};
constexpr Outgoing HideBanner{platform::UtilityClass, "hideAdmobJNI"};
constexpr Outgoing AdmobInterstitial{platform::UtilityClass, "showAdmobInterstitialAdJNI"};
constexpr Outgoing ChartboostInterstitial{platform::UtilityClass, "showChartBoostJNI"};
constexpr Outgoing QuitMessage{platform::UtilityClass, "showMessage"};
constexpr Outgoing RewardVideo{platform::ActivityClass, "showCBRewardJNI"};

void call(const Outgoing& op) {
  eng::BridgeRegistry::getInstance().callStaticVoidMethod(op.className, op.method,
                                                          platform::VoidSignature);
}

// One slot per RewardScreen, built on first use with empty functions, so registration does not
// depend on the order in which static objects are built.
std::array<std::function<void()>, static_cast<std::size_t>(ADManager::RewardScreen::Count)>&
refreshers() {
  static std::array<std::function<void()>,
                    static_cast<std::size_t>(ADManager::RewardScreen::Count)>
      table;
  return table;
}

// The scene host is the running scene's layer that holds the menu.
eng::Node* runningMenuLayer() {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  for (eng::Node* child : scene->getChildren()) {
    // Looks exactly two levels below the scene and returns the menu itself, not the layer holding
    // it.
    if (eng::Node* menu = child->getChildByTag(MenuLayerTag)) return menu;
  }
  return nullptr;
}

}  // namespace

void ADManager::showBanner() { call(Banner); }
void ADManager::hideBanner() { call(HideBanner); }
void ADManager::showAmobInterstial() { call(AdmobInterstitial); }
void ADManager::showCBInterstial() { call(ChartboostInterstitial); }
void ADManager::showAlert() { call(QuitMessage); }
void ADManager::showRewardInterstial() { call(RewardVideo); }

void ADManager::bannerCallBack() {
  // Scales the 120 points to the window and points them downwards: a height of 2048 gives -240.
  // The position is set, not added to, so repeated reports do not pile up.
  const float off = eng::Director::getInstance()->getWinSize().height * -BannerDesignHeight /
                    DesignHeight;
  if (eng::Node* menu = runningMenuLayer()) {
    menu->setPositionY(off);
    eng::log("callback if");
  } else {
    eng::log("callback else");
  }
  // Stored on both branches, so the offset is kept even when there was no menu to move.
  GameStatics::menuOffY = off;
}

void ADManager::cacheRewardDone(bool flag, int count) {
  // Taken before the flag is tested, so a report that is not ready updates the count too.
  rewardCount = count;
  if (!flag) {
    eng::log("_isRewardCacheDone = false");
    _isRewardCacheDone = false;
    return;
  }
  eng::log("_isRewardCacheDone = true :%d", count);
  // Set before the refreshers run, so one that asks getCacheRewardState already reads true.
  _isRewardCacheDone = true;
  // A copy per call: a refresh may rebuild a level, which registers itself again.
  auto table = refreshers();
  for (const auto& refresh : table) {
    if (refresh) refresh();
  }
}

void ADManager::setRewardRefresher(RewardScreen screen, std::function<void()> refresh) {
  // Count is the table's size, so as an index it would fall past the end.
  if (screen == RewardScreen::Count) return;
  refreshers()[static_cast<std::size_t>(screen)] = std::move(refresh);
}
