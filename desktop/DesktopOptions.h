// How the desktop stand-in of the phone's application layer behaves; set by main from the
// command line.
#pragma once

#include <string>

namespace desktop {

struct DesktopOptions {
  // Banner, interstitials and videos drawn as placeholder overlays (--no-ads turns them off).
  bool ads = true;
  // A reward video is reported ready a few seconds after start (--reward-video off: never).
  bool rewardVideo = true;
  // Nothing is drawn or started: the calls are only heard by the bridge's listeners (the
  // interstitials' pacing still decides, and logs what it holds back).
  bool headless = false;
  float rewardReadySeconds = 3.0f;
  // Advertisements close by themselves within 5 s.
  float interstitialSeconds = 4.0f;
  float rewardVideoSeconds = 5.0f;
  // Where screenshots go; empty: the user's pictures folder.
  std::string picturesFolder;
};

}  // namespace desktop
