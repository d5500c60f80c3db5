// Frames without a window drawn as a window would draw them: an offscreen GL context with a
// surface of the window's size, made current, and a GLES 2 renderer installed as the director's.
// Shots taken meanwhile are drawn by that renderer too.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace eng {

class GLES2Renderer;
class OffscreenContext;

class OffscreenFrames {
 public:
  // nullptr, with the reason in `error`, when no offscreen GL context can be made.
  static std::unique_ptr<OffscreenFrames> start(Size windowSize, std::string& error);
  // Gives the director back its null renderer.
  ~OffscreenFrames();
  OffscreenFrames(const OffscreenFrames&) = delete;
  OffscreenFrames& operator=(const OffscreenFrames&) = delete;

  // Which way the context was made and the GL renderer's name.
  const std::string& description() const;

 private:
  OffscreenFrames() = default;
  std::unique_ptr<OffscreenContext> _context;
  std::unique_ptr<GLES2Renderer> _renderer;
};

}  // namespace eng
