// A GLES 2 context without a window (EGL on Mesa), for headless pictures and tests.
#pragma once

#include <memory>
#include <string>

namespace eng {

class OffscreenContext {
 public:
  // Made current on success. Tries Mesa's surfaceless platform, then a pbuffer on the default
  // display. nullptr when neither works, with the reason in `error`.
  static std::unique_ptr<OffscreenContext> create(int width, int height, std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool makeCurrent();
  int width() const { return _width; }
  int height() const { return _height; }
  // Which way the context was made and the GL renderer's name ("surfaceless: llvmpipe ...").
  const std::string& description() const { return _description; }

 private:
  OffscreenContext() = default;
  void* _display = nullptr;
  void* _surface = nullptr;
  void* _context = nullptr;
  int _width = 0, _height = 0;
  std::string _description;
};

}  // namespace eng
