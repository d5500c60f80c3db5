/*
 * Redirects GL drawing into a framebuffer of its own and reads the result back as an image. visit
 * fills the queue from a node, render draws a queue between begin and end, and readPixels gives
 * saveToFile its pixels. The outer framebuffer and viewport are saved in members by begin for end
 * to restore, so there is room for one level only.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>


#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Undoes premultiplication, rounding to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 =
// 128. A colour above its alpha would pass 255, hence the cap.
uint8_t straightened(uint8_t c, uint8_t a) {
  if (a == 0) return 0;
  const unsigned v = (unsigned(c) * 255 + a / 2) / a;
  return uint8_t(v > 255 ? 255 : v);
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
  auto* texture = new RenderTexture();
  std::string error;
  if (!texture->_framebuffer.create(width, height, error)) {
    log("render texture %dx%d unavailable: %s", width, height, error.c_str());
    texture->release();
    return nullptr;
  }
  texture->autorelease();
  return texture;
}

void RenderTexture::begin() {
  // A second begin would save this texture's own framebuffer as the outer one, and end could no
  // longer find the way back.
  if (_active) return;
  _active = true;
  _outerFramebuffer = detail::currentFramebuffer();
  glGetIntegerv(GL_VIEWPORT, _outerViewport);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.fbo());
  glViewport(0, 0, _framebuffer.width(), _framebuffer.height());
}

void RenderTexture::end() {
  if (!_active) return;
  _active = false;
  glBindFramebuffer(GL_FRAMEBUFFER, _outerFramebuffer);
  glViewport(_outerViewport[0], _outerViewport[1], _outerViewport[2], _outerViewport[3]);
}

void RenderTexture::render(Renderer& renderer, const RenderQueue& queue, Color4B clear) {
  // Inside a caller's begin the target stays bound afterwards, for the caller's own end to
  // restore.
  const bool wasActive = _active;
  begin();
  renderer.render(queue, Size(float(getWidth()), float(getHeight())), clear);
  if (!wasActive) end();
}

void RenderTexture::visit(Renderer& renderer, Node* node, Color4B clear) {
  _queue.clear();
  if (node) node->visit(_queue, Affine::identity(), 255, Color3B::white());
  render(renderer, _queue, clear);
}

Image RenderTexture::readPixels() const {
  const int w = getWidth(), h = getHeight();
  Image image(w, h);
  const unsigned outer = detail::currentFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.fbo());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, outer);
  // GL's first row is the bottom one.
  const size_t stride = size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    // With h = 4, the image's row 0 comes from GL's row 3.
    const uint8_t* src = &rows[size_t(h - 1 - y) * stride];
    uint8_t* dst = &image.rgba[size_t(y) * stride];
    for (int x = 0; x < w; ++x, src += 4, dst += 4) {
      dst[0] = straightened(src[0], src[3]);
      dst[1] = straightened(src[1], src[3]);
      dst[2] = straightened(src[2], src[3]);
      dst[3] = src[3];
    }
  }
  return image;
}

bool RenderTexture::saveToFile(const std::string& path) const { return readPixels().save(path); }

}  // namespace eng
