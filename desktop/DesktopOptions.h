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
  // Nothing is drawn or started: the calls are only heard by the bridge's listeners.
  bool headless = false;
  float rewardReadySeconds = 3.0f;
  float interstitialSeconds = 4.0f;
  float rewardVideoSeconds = 6.0f;
  // Where screenshots go; empty: the user's pictures folder.
  std::string picturesFolder;
};

}  // namespace desktop
