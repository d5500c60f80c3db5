// An offscreen GL framebuffer: RGBA8 colour texture, 24-bit depth and 8-bit stencil.
#pragma once

#include <string>

namespace eng::detail {

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;
  ~Framebuffer() { destroy(); }

  // Needs a current context; on failure returns false with the reason in `error`.
  bool create(int width, int height, std::string& error);
  void destroy();
  // Forgets the GL names without deleting them (their context is gone).
  void abandon();
  bool valid() const { return _fbo != 0; }
  int width() const { return _width; }
  int height() const { return _height; }
  unsigned fbo() const { return _fbo; }
  unsigned colorTexture() const { return _color; }

 private:
  unsigned _fbo = 0, _color = 0, _depthStencil = 0, _stencil = 0;
  int _width = 0, _height = 0;
};

// The framebuffer bound right now (0 for the window's).
unsigned currentFramebuffer();

}  // namespace eng::detail
