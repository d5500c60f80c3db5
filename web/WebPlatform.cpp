/*
 * Hands the game's photos to the browser. A picture path is given out first and remembered in
 * _lastPicture; saving or mailing later checks that a file was written there, then offers it as a
 * download. One installed instance holds the path and the counters, so a new installation starts
 * them afresh.
 */
#include "web/WebPlatform.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "desktop/DesktopOverlay.h"
#include "engine/base/Log.h"
#include "web/WebPage.h"

namespace web {

namespace {

std::unique_ptr<WebPlatform>& installed() {
  static std::unique_ptr<WebPlatform> platform;
  return platform;
}

// Photos are written into the page's memory, then handed to the browser as downloads.
constexpr const char* PhotoFolder = "/photos";
constexpr const char* MailSubject = "A photo from School Trip";
constexpr const char* MailBody =
    "Here is a photo from School Trip. It was saved to this device's downloads as %s; "
    "attach it to this message to send it.";

std::string baseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

WebPlatform& WebPlatform::install(const WebOptions& options) {
  // The old platform is destroyed before the new one is constructed, so two never exist together;
  // the single reset below would build the new one first.
  installed().reset();
  installed().reset(new WebPlatform(options));
  return *installed();
}

void WebPlatform::uninstall() { installed().reset(); }

WebPlatform* WebPlatform::getInstance() { return installed().get(); }

WebPlatform::WebPlatform(const WebOptions& options) : StandInPlatform(options) {}

// Only names the file and makes its folder; the picture itself is not written here. The number
// goes up on each call, so the first path is /photos/school-trip-photo-1.png and the next ends in
// 2. A folder that cannot be made raises no exception.
std::string WebPlatform::getSDPictures() {
  std::error_code error;
  std::filesystem::create_directories(PhotoFolder, error);
  _lastPicture = std::string(PhotoFolder) + "/school-trip-photo-" + std::to_string(++_pictures) +
                 ".png";
  return _lastPicture;
}

bool WebPlatform::pictureWritten(const char* what) const {
  if (_lastPicture.empty()) {
    eng::log("%s: no photo taken yet", what);
    return false;
  }
  // With an error_code the file checks report failure by value instead of throwing; a missing file
  // and an empty one both end in false.
  std::error_code error;
  if (!std::filesystem::is_regular_file(_lastPicture, error) ||
      std::filesystem::file_size(_lastPicture, error) == 0) {
    eng::log("%s: %s was not written", what, _lastPicture.c_str());
    return false;
  }
  return true;
}

void WebPlatform::savePrintScreen() {
  if (!pictureWritten("screenshots")) return;
  if (!offerDownload(_lastPicture, "image/png")) {
    eng::log("screenshots: the browser could not take %s", _lastPicture.c_str());
    return;
  }
  // Reached only when the download was offered, so a refused photo is neither counted nor shown in
  // the overlay.
  ++_downloads;
  eng::log("screenshots: offered %s as a download", baseName(_lastPicture).c_str());
  ensureOverlay().showPhotoTaken(_lastPicture);
}

void WebPlatform::sendEmailPrintScreen() {
  if (!pictureWritten("e-mail")) return;
  // A mailto: link carries no attachment: the photo goes to the downloads for the parent to add.
  if (offerDownload(_lastPicture, "image/png")) ++_downloads;
  char body[512];
  // Puts the bare file name, without the folder, in place of %s in MailBody; snprintf cuts the
  // text at 511 characters.
  std::snprintf(body, sizeof body, MailBody, baseName(_lastPicture).c_str());
  openMail(MailSubject, body);
  ++_mails;
  eng::log("e-mail: opened a message for %s", baseName(_lastPicture).c_str());
}

}  // namespace web
