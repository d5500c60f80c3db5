/*
 * Owns the single installed platform and supplies its screenshot and e-mail answers. getSDPictures
 * picks a path and remembers it in _lastPicture; savePrintScreen and sendEmailPrintScreen then
 * work on that path, so it has to be asked for first. The game writes the picture itself in
 * between.
 */
#include "desktop/DesktopPlatform.h"

#include <filesystem>

#include "desktop/DesktopOverlay.h"
#include "desktop/PictureFolder.h"
#include "engine/base/Log.h"

namespace desktop {

namespace {

// Created on first use and empty until install, which is why getInstance can return null.
std::unique_ptr<DesktopPlatform>& installed() {
  static std::unique_ptr<DesktopPlatform> platform;
  return platform;
}

// Headless runs must print the same path every time, so their pictures go to a fixed place.
std::string headlessFolder() {
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return ((ec ? std::filesystem::path("/tmp") : temp) / "schooltrip-headless").string();
}

}  // namespace

DesktopPlatform& DesktopPlatform::install(const DesktopOptions& options) {
  // The old platform must go before the new one is built: its destructor unregisters the bridge
  // methods by name and would otherwise remove those the new one had just registered.
  installed().reset();
  installed().reset(new DesktopPlatform(options));
  return *installed();
}

void DesktopPlatform::uninstall() { installed().reset(); }

DesktopPlatform* DesktopPlatform::getInstance() { return installed().get(); }

DesktopPlatform::DesktopPlatform(const DesktopOptions& options)
    : StandInPlatform(options), _clock([] { return std::time(nullptr); }) {}

std::string DesktopPlatform::getSDPictures() {
  if (_options.headless) {
    const std::string folder =
        _options.picturesFolder.empty() ? headlessFolder() : _options.picturesFolder;
    ensureFolder(folder);
    // Numbered rather than dated: the first request after an install gives shot-1.png, the next
    // shot-2.png, independent of the clock.
    _lastPicture = (std::filesystem::path(folder) /
                    ("shot-" + std::to_string(++_headlessShots) + ".png"))
                       .string();
    return _lastPicture;
  }
  const std::string folder = _options.picturesFolder.empty()
                                 ? picturesFolder(processEnvironment())
                                 : _options.picturesFolder;
  _lastPicture = newScreenshotPath(folder, _clock());
  return _lastPicture;
}

void DesktopPlatform::savePrintScreen() {
  // The picture is already among the user's pictures: say where.
  if (_lastPicture.empty()) {
    eng::log("screenshots: nothing to save yet");
    return;
  }
  // The game writes the file before it asks; a write that failed leaves nothing to report.
  std::error_code error;
  if (!std::filesystem::is_regular_file(_lastPicture, error) ||
      std::filesystem::file_size(_lastPicture, error) == 0) {
    eng::log("screenshots: not saved: %s was not written", _lastPicture.c_str());
    return;
  }
  eng::log("screenshots: saved %s", _lastPicture.c_str());
  // With advertisements turned off no overlay exists yet, so the first saved photo creates it.
  ensureOverlay().showPhotoTaken(_lastPicture);
}

void DesktopPlatform::sendEmailPrintScreen() {
  if (_lastPicture.empty()) {
    eng::log("e-mail: no screenshot to send yet");
    return;
  }
  _mail.send(_lastPicture);
}

}  // namespace desktop
