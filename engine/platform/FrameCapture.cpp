#include "engine/platform/FrameCapture.h"

#include <cmath>

#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// The window's clear colour, so a shot matches what a player sees behind the scene.
constexpr Color4B WindowClear{0, 0, 0, 255};
}  // namespace

FrameCapture::FrameCapture() = default;

FrameCapture::~FrameCapture() {
  // The renderer's GL objects belong to the context: drop them while it is still current.
  if (_context) _context->makeCurrent();
  _target.reset();
  _renderer.reset();
  _context.reset();
}

std::optional<Image> FrameCapture::capture(Node* scene, Size windowSize, std::string& error) {
  int width = static_cast<int>(std::lround(windowSize.width));
  int height = static_cast<int>(std::lround(windowSize.height));
  if (width <= 0 || height <= 0) {
    error = "the window has no size";
    return std::nullopt;
  }
  if (!_context) {
    _context = OffscreenContext::create(width, height, error);
    if (!_context) return std::nullopt;
    _renderer = std::make_unique<GLES2Renderer>();
  } else if (!_context->makeCurrent()) {
    error = "the offscreen GL context can no longer be made current";
    return std::nullopt;
  }
  if (!_target || _target->getWidth() != width || _target->getHeight() != height) {
    _target = RenderTexture::create(width, height);
    if (!_target) {
      error = "no framebuffer of " + std::to_string(width) + "x" + std::to_string(height);
      return std::nullopt;
    }
  }
  if (scene) {
    _target->visit(*_renderer, scene, WindowClear);
  } else {
    _target->render(*_renderer, RenderQueue(), WindowClear);
  }
  return _target->readPixels();
}

}  // namespace eng
