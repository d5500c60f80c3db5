// The photo of the running game: drawn off screen without the menu by the engine's snapshot,
// written once to the file the phone names, then handed to the phone to keep or to send.
#pragma once

#include <memory>

namespace eng {
struct Image;
class Sprite;
}  // namespace eng

class PrintScreenManager {
 public:
  // What the phone is asked for once the file is written.
  enum Request { NoRequest = 0, SaveToPictures = 1, SendByEmail = 3 };
  static constexpr float RequestDelaySeconds = 0.2f;

  static PrintScreenManager* getInstance();

  // Takes a new photo of the scene host and returns a sprite showing it (an empty sprite,
  // with a log line, where nothing could be drawn).
  eng::Sprite* printScreen();
  void savePrintScreen();
  // Asks a grown-up first (the parental gate); only a passed gate writes and sends the photo.
  void sendEmailPrintScreen();
  // Writes the photo unless it has been written already, then asks the phone, 0.2 s later, for
  // the current request.
  void beginSavePrintScreen();

  bool isSaved() const { return _saved; }
  int getRequest() const { return _request; }
  // Tests: forget the photo, as at a fresh start.
  void reset();

 private:
  PrintScreenManager();
  ~PrintScreenManager() = delete;
  // The photo goes to the path the phone gives; false, with a log line, when no file was made.
  bool writePhoto();

  // The pixels of the photo: shown on the panel and written to the file.
  std::shared_ptr<const eng::Image> _photo;
  bool _saved = false;
  int _request = NoRequest;
};
