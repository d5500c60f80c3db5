// What the host and the phone layer ask of the page around the canvas (web/shell.html): its
// geometry and visibility, the sentences it shows, downloads and the mail program.
#pragma once

#include <string>

namespace web {

struct PagePoint {
  float x = 0, y = 0;
};

// A point of the browser window (CSS pixels) relative to the canvas's top-left corner.
PagePoint canvasPoint(float clientX, float clientY);
bool pageHidden();
// The first frame is on the canvas: the page takes away its loading line and notes the time.
void firstFrameDrawn();
// The game asked to quit: the page says it has ended in place of the canvas.
void showEnded();
// The page shows its one sentence for a browser that cannot draw the game.
void showNoWebGL();
// Offers a file of the virtual file system as a download under its own name; false when the
// file cannot be read.
bool offerDownload(const std::string& path, const std::string& mimeType);
// Opens the visitor's mail program with a new message (no attachment: a mailto: link has none).
void openMail(const std::string& subject, const std::string& body);

}  // namespace web
