// The desktop stand-in of the phone's application layer: what every stand-in answers (see
// StandInPlatform), with screenshot files among the user's pictures and the mail program.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "desktop/DesktopOptions.h"
#include "desktop/MailLauncher.h"
#include "desktop/StandInPlatform.h"

namespace desktop {

class DesktopPlatform final : public StandInPlatform {
 public:
  // Registers the methods (replacing an earlier installation) and, unless headless, starts the
  // overlay and the reward cache report.
  static DesktopPlatform& install(const DesktopOptions& options);
  // Unregisters the methods and takes the overlay away.
  static void uninstall();
  // Null when not installed.
  static DesktopPlatform* getInstance();

  // Tests: the clock that names screenshots.
  void setClock(std::function<std::time_t()> clock) { _clock = std::move(clock); }

  ~DesktopPlatform() override = default;

 private:
  explicit DesktopPlatform(const DesktopOptions& options);

  std::string getSDPictures() override;
  void savePrintScreen() override;
  void sendEmailPrintScreen() override;

  MailLauncher _mail;
  int _headlessShots = 0;
  std::function<std::time_t()> _clock;
};

}  // namespace desktop
