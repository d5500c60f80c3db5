// The browser's stand-in of the phone's application layer: what every stand-in answers (see
// desktop/StandInPlatform.h: the drawn advertisements, the quit dialog, the reward-video cache),
// with photos offered as PNG downloads and e-mail through a mailto: link. Nothing here goes to
// the network.
#pragma once

#include <string>

#include "desktop/DesktopOptions.h"
#include "desktop/StandInPlatform.h"

namespace web {

// The desktop's switches and timings (the folder and headless fields mean nothing here).
using WebOptions = desktop::DesktopOptions;

class WebPlatform final : public desktop::StandInPlatform {
 public:
  // Registers the methods (replacing an earlier installation).
  static WebPlatform& install(const WebOptions& options);
  static void uninstall();
  static WebPlatform* getInstance();
  ~WebPlatform() override = default;

  // Photos offered as downloads and messages opened, since start.
  int downloads() const { return _downloads; }
  int mails() const { return _mails; }

 private:
  explicit WebPlatform(const WebOptions& options);
  std::string getSDPictures() override;
  // The written picture, if any: false (with a line) when there is none to hand over.
  bool pictureWritten(const char* what) const;
  void savePrintScreen() override;
  void sendEmailPrintScreen() override;

  int _pictures = 0;
  int _downloads = 0;
  int _mails = 0;
};

}  // namespace web
