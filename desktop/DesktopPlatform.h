// The desktop stand-in of the phone's application layer: registers the static methods the game
// calls in the bridge registry and answers them with overlays, a dialog, screenshot files and
// the mail program; reports the reward-video cache through the game's own callback.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "desktop/AdPacing.h"
#include "desktop/DesktopOptions.h"
#include "desktop/MailLauncher.h"

namespace eng {
class Node;
}

namespace desktop {

class DesktopOverlay;

class DesktopPlatform {
 public:
  // Registers the methods (replacing an earlier installation) and, unless headless, starts the
  // overlay and the reward cache report.
  static DesktopPlatform& install(const DesktopOptions& options);
  // Unregisters the methods and takes the overlay away.
  static void uninstall();
  // Null when not installed.
  static DesktopPlatform* getInstance();

  // The path the last getSDPictures handed out (empty before the first).
  const std::string& lastPicture() const { return _lastPicture; }
  DesktopOverlay* overlay() const { return _overlay.get(); }
  const DesktopOptions& options() const { return _options; }
  // Tests: the clock that names screenshots.
  void setClock(std::function<std::time_t()> clock) { _clock = std::move(clock); }

  ~DesktopPlatform();

 private:
  explicit DesktopPlatform(const DesktopOptions& options);
  void registerMethods();
  void unregisterMethods();
  void scheduleRewardReport(float seconds);

  std::string getSDPictures();
  void savePrintScreen();
  void sendEmailPrintScreen();
  void showInterstitial();
  void showRewardVideo();

  DesktopOptions _options;
  std::unique_ptr<DesktopOverlay> _overlay;
  // Owns the reward report timer so that it ends with the platform.
  eng::Node* _timers = nullptr;
  MailLauncher _mail;
  AdPacing _pacing;
  std::string _lastPicture;
  int _headlessShots = 0;
  std::function<std::time_t()> _clock;
};

}  // namespace desktop
