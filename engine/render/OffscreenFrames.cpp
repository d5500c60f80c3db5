/*
 * Rounds the window size to whole pixels, makes an offscreen context current and installs a
 * renderer on the director; the destructor takes these down in reverse order.
 */
#include "engine/render/OffscreenFrames.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"

namespace eng {

std::unique_ptr<OffscreenFrames> OffscreenFrames::start(Size windowSize, std::string& error) {
  const int width = int(std::lround(windowSize.width));
  const int height = int(std::lround(windowSize.height));
  std::unique_ptr<OffscreenFrames> frames(new OffscreenFrames());
  // The context comes before the renderer because create leaves it current. On failure the
  // director has not been touched yet and `error` already holds the reason.
  frames->_context = OffscreenContext::create(width, height, error);
  if (!frames->_context) return nullptr;
  frames->_renderer = std::make_unique<GLES2Renderer>();
  Director::getInstance()->setRenderer(frames->_renderer.get());
  return frames;
}

OffscreenFrames::~OffscreenFrames() {
  // A renderer that someone else installed meanwhile stays in place.
  if (Director::getInstance()->getRenderer() == _renderer.get()) {
    Director::getInstance()->setRenderer(nullptr);
  }
  // The renderer's GL objects go while their context is still current.
  if (_context) _context->makeCurrent();
  _renderer.reset();
  _context.reset();
}

const std::string& OffscreenFrames::description() const { return _context->description(); }

}  // namespace eng
