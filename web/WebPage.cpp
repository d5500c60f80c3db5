/*
 * Carries calls from C++ into the browser page. The EM_JS functions hold the JavaScript, and the
 * functions in namespace web wrap them, turning strings into C pointers and integer results into
 * bools. Page messages go through Module.schooltripPage and are skipped when the page has not set
 * it.
 */
#include "web/WebPage.h"

#include <emscripten.h>

// clang-format off
EM_JS(double, st_canvas_left, (), {
  var canvas = document.getElementById('canvas');
  return canvas ? canvas.getBoundingClientRect().left : 0;
});
EM_JS(double, st_canvas_top, (), {
  var canvas = document.getElementById('canvas');
  return canvas ? canvas.getBoundingClientRect().top : 0;
});
EM_JS(int, st_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, st_first_frame, (), {
  if (Module.schooltripPage) Module.schooltripPage.firstFrame();
});
EM_JS(void, st_show_ended, (), {
  if (Module.schooltripPage) Module.schooltripPage.ended();
});
EM_JS(void, st_show_no_webgl, (), {
  if (Module.schooltripPage) Module.schooltripPage.noWebGL();
});
// Returns 1 once the link is clicked, which does not tell whether the browser kept the file. The
// download name is what follows the last slash, so /photos/a.png is offered as a.png.
EM_JS(int, st_offer_download, (const char* path, const char* mime), {
  var name = UTF8ToString(path);
  var bytes;
  try {
    bytes = FS.readFile(name);
  } catch (e) {
    return 0;
  }
  var blob = new Blob([bytes], {type: UTF8ToString(mime)});
  var link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name.substring(name.lastIndexOf('/') + 1);
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  setTimeout(function() {
    // The blob's address stays valid for ten seconds after the click, since the browser may still
    // be reading from it; revoking it then lets the bytes be freed.
    URL.revokeObjectURL(link.href);
    link.remove();
  }, 10000);
  return 1;
});
EM_JS(void, st_open_mail, (const char* subject, const char* body), {
  var link = document.createElement('a');
  link.href = 'mailto:?subject=' + encodeURIComponent(UTF8ToString(subject)) +
              '&body=' + encodeURIComponent(UTF8ToString(body));
  link.style.display = 'none';
  document.body.appendChild(link);
  if (Module.schooltripPage) Module.schooltripPage.mailOpened(link.href);
  link.click();
  link.remove();
});
// clang-format on

namespace web {

// The canvas position is read afresh on each call, so scrolling or a new layout is followed. With
// the canvas's left edge at 40, clientX 100 gives 60 and clientX 30 gives -10.
PagePoint canvasPoint(float clientX, float clientY) {
  return {clientX - float(st_canvas_left()), clientY - float(st_canvas_top())};
}

bool pageHidden() { return st_page_hidden() != 0; }
void firstFrameDrawn() { st_first_frame(); }
void showEnded() { st_show_ended(); }
void showNoWebGL() { st_show_no_webgl(); }

bool offerDownload(const std::string& path, const std::string& mimeType) {
  return st_offer_download(path.c_str(), mimeType.c_str()) != 0;
}

void openMail(const std::string& subject, const std::string& body) {
  st_open_mail(subject.c_str(), body.c_str());
}

}  // namespace web
