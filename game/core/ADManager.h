// The advertisement bridge: asks the phone's application layer for banners, interstitials and
// reward videos, and takes its reports back (a banner shown, the reward-video cache).
#pragma once

#include <functional>

class ADManager {
 public:
  static void showBanner();
  static void hideBanner();
  static void showAmobInterstial();
  static void showCBInterstial();
  // The quit message.
  static void showAlert();
  static void showRewardInterstial();

  static bool getCacheRewardState() { return _isRewardCacheDone; }

  // A banner was shown: the menu moves down 120 design points to make room.
  static void bannerCallBack();
  // Whether a reward video is ready and how many; a ready cache refreshes the badges.
  static void cacheRewardDone(bool flag, int count);

  // The screens whose reward badges a ready cache refreshes, in the order they are refreshed.
  enum class RewardScreen { BusRide, FirstAid, FireRescue, Rabbit, DressUp, Count };
  // Each level registers its badge refresh when it is built (an empty function removes it);
  // the refresh itself does nothing unless its level is on stage.
  static void setRewardRefresher(RewardScreen screen, std::function<void()> refresh);

  static inline bool _isRewardCacheDone = false;
  static inline int rewardCount = 0;
};
