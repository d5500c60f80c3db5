// The browser's stand-in of the phone's application layer: the static methods the game calls,
// answered with the desktop's drawn advertisements and quit dialog, photos offered as PNG
// downloads, and e-mail through a mailto: link; the reward-video cache reported a few seconds
// after start. Nothing here goes to the network.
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
}

namespace web {

// The desktop's switches and timings (the folder and headless fields mean nothing here).
using WebOptions = desktop::DesktopOptions;

class WebPlatform {
 public:
  // Registers the methods (replacing an earlier installation).
  static WebPlatform& install(const WebOptions& options);
  static void uninstall();
  static WebPlatform* getInstance();
  ~WebPlatform();

  // The picture path the last getSDPictures handed out (empty before the first).
  const std::string& lastPicture() const { return _lastPicture; }
  // Photos offered as downloads and messages opened, since start.
  int downloads() const { return _downloads; }
  int mails() const { return _mails; }

 private:
  explicit WebPlatform(const WebOptions& options);
  void registerMethods();
  void unregisterMethods();
  void scheduleRewardReport(float seconds);
  void showInterstitial();
  void showRewardVideo();
  std::string getSDPictures();
  // The written picture, if any: false (with a line) when there is none to hand over.
  bool pictureWritten(const char* what) const;
  void savePrintScreen();
  void sendEmailPrintScreen();

  WebOptions _options;
  std::unique_ptr<desktop::DesktopOverlay> _overlay;
  // Owns the reward report timer so that it ends with the platform.
  eng::Node* _timers = nullptr;
  desktop::AdPacing _pacing;
  std::string _lastPicture;
  int _pictures = 0;
  int _downloads = 0;
  int _mails = 0;
};

}  // namespace web
