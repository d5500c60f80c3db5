// What the window's and the browser's stand-ins of the phone's application layer have in
// common: the static methods the game calls registered in the bridge registry, the drawn
// advertisements with their pacing, the quit dialog, and the reward-video cache reported through
// the game's own callback. Each platform says only how photos are handed over and mailed.
#pragma once

#include <memory>
#include <string>

#include "desktop/AdPacing.h"
#include "desktop/DesktopOptions.h"

namespace eng {
class Node;
}

namespace desktop {

class DesktopOverlay;

class StandInPlatform {
 public:
  virtual ~StandInPlatform();
  StandInPlatform(const StandInPlatform&) = delete;
  StandInPlatform& operator=(const StandInPlatform&) = delete;

  // The path the last getSDPictures handed out (empty before the first).
  const std::string& lastPicture() const { return _lastPicture; }
  DesktopOverlay* overlay() const { return _overlay.get(); }
  const DesktopOptions& options() const { return _options; }

 protected:
  // Registers the methods (replacing an earlier platform's) and, unless headless, starts the
  // overlay and the reward cache report.
  explicit StandInPlatform(const DesktopOptions& options);
  // The overlay, made on first need (the quit dialog and photo notes show without ads too).
  DesktopOverlay& ensureOverlay();

  virtual std::string getSDPictures() = 0;
  virtual void savePrintScreen() = 0;
  virtual void sendEmailPrintScreen() = 0;

  DesktopOptions _options;
  std::string _lastPicture;

 private:
  void registerMethods();
  void unregisterMethods();
  void scheduleRewardReport(float seconds);
  void showInterstitial();
  void showRewardVideo();

  std::unique_ptr<DesktopOverlay> _overlay;
  // Owns the reward report timer so that it ends with the platform.
  eng::Node* _timers = nullptr;
  AdPacing _pacing;
};

}  // namespace desktop
