/*
 * Keeps one delegate factory and the application made from it, and passes the phone layer's reward
 * and banner calls on to ADManager. The factory has to be registered before nativeStart runs.
 */
#include "game/app/NativeBridge.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "game/core/ADManager.h"

namespace {

struct NativeState {
  native::DelegateFactory factory;
  std::unique_ptr<eng::Application> application;
};

NativeState& state() {
  // Built on first use, so a factory may be registered even during static initialisation.
  static NativeState s;
  return s;
}

}  // namespace

extern "C" void nativeStart(void* env, void* activity) {
  (void)env;
  (void)activity;
  eng::log("main: nativeStart");
  NativeState& s = state();
  if (!s.factory) {
    eng::log("main: no application delegate to create");
    return;
  }
  // On a second start the new application is made before the old one is destroyed.
  s.application = s.factory();
}

extern "C" void ADBannerManager_callback() { ADManager::bannerCallBack(); }

extern "C" void PlatformActivity_cacheRewardDone(bool flag, int count) {
  ADManager::cacheRewardDone(flag, count);
}

namespace native {

void setDelegateFactory(DelegateFactory factory) { state().factory = std::move(factory); }

eng::Application* application() { return state().application.get(); }

void resetApplication() { state().application.reset(); }

}  // namespace native
