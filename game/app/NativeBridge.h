// The native side of the phone's application layer: the start hook it calls once after loading
// the game, and the two callbacks it delivers on the main thread between frames.
#pragma once

#include <functional>
#include <memory>

namespace eng {
class Application;
}

extern "C" {
// Logs with the tag "main" and creates the application delegate. `env` and `activity` are the
// phone layer's handles; the desktop passes null.
void nativeStart(void* env, void* activity);
// The banner manager (ADBannerManager): a banner has been shown.
void ADBannerManager_callback();
// The activity: whether a reward video is ready, and how many.
void PlatformActivity_cacheRewardDone(bool flag, int count);
}

namespace native {

using DelegateFactory = std::function<std::unique_ptr<eng::Application>()>;
// The game's delegate registers how it is made; without a factory the hook creates nothing.
void setDelegateFactory(DelegateFactory factory);
// The delegate the start hook created (null before the hook, or without a factory).
eng::Application* application();
// Tests: drops the delegate the hook created.
void resetApplication();

}  // namespace native
