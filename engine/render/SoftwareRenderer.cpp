#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

// As the GLES 2 renderer: its batches hold at most this many quads.
constexpr int MaxQuadsPerBatch = 16384;
constexpr int StencilBits = 8;
// Stands for the plain white of a quad without a texture.
constexpr char White = 0;

// Pixel i covers [i, i+1); an edge owns the pixels whose centres it encloses.
int pixelEdge(float v) { return int(std::ceil(v - 0.5f)); }

uint8_t premultiplied(uint8_t c, uint8_t a) { return uint8_t((unsigned(c) * a + 127) / 255); }

uint8_t straightened(uint8_t c, uint8_t a) {
  if (a == 0) return 0;
  const unsigned v = (unsigned(c) * 255 + a / 2) / a;
  return uint8_t(v > 255 ? 255 : v);
}

std::string sizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::releaseBuffers() {
  _surfaces.clear();
  _surfaces.shrink_to_fit();
  _drawn = false;
}

void SoftwareRenderer::render(const RenderQueue& queue, Size target, Color4B clear) {
  std::string error;
  if (!draw(queue, int(std::lround(target.width)), int(std::lround(target.height)), clear,
            error)) {
    log("renderer: %s", error.c_str());
  }
}

bool SoftwareRenderer::draw(const RenderQueue& queue, int width, int height, Color4B clear,
                            std::string& error) {
  _stats = {};
  _drawn = false;
  if (width <= 0 || height <= 0) {
    error = "no picture of " + sizeText(width, height) + " pixels can be drawn";
    return false;
  }
  if (width > MaxSide || height > MaxSide) {
    error = "a picture of " + sizeText(width, height) + " pixels is larger than " +
            std::to_string(MaxSide) + " a side";
    return false;
  }
  _width = width;
  _height = height;
  try {
    run(queue, clear);
  } catch (const std::bad_alloc&) {
    releaseBuffers();
    _stencil.clear();
    _scissors.clear();
    _groups.clear();
    _stats = {};
    error = "no memory for a picture of " + sizeText(width, height) + " pixels";
    return false;
  }
  _drawn = true;
  return true;
}

detail::SoftSurface& SoftwareRenderer::surface() { return *_surfaces[_groups.size()]; }

void SoftwareRenderer::run(const RenderQueue& queue, Color4B clear) {
  if (_surfaces.empty()) _surfaces.push_back(std::make_unique<detail::SoftSurface>());
  detail::SoftSurface& picture = *_surfaces.front();
  picture.resize(_width, _height);
  const uint8_t colour[4] = {premultiplied(clear.r, clear.a), premultiplied(clear.g, clear.a),
                             premultiplied(clear.b, clear.a), clear.a};
  picture.clear(colour);
  picture.clearStencil();
  _stencil.clear();
  _scissors.clear();
  _groups.clear();
  _unreadable.clear();
  _state = {};
  _pass = Pass::Colour;
  _threshold = 1.0f;
  _batchQuads = 0;
  _batchTexture = nullptr;
  _lastDrawnTexture = nullptr;
  applyScissor();

  for (const RenderCommand& c : queue.commands()) command(c);
  flush();
  // A queue cut short (an exception in a visit, a bad node) leaves nothing open.
  while (!_groups.empty()) endGroup(255);
  _stencil.clear();
  _scissors.clear();
}

void SoftwareRenderer::command(const RenderCommand& c) {
  switch (c.kind) {
    case RenderCommand::Kind::Quad: addQuad(c); break;
    case RenderCommand::Kind::StencilBegin: beginStencil(c.alphaThreshold, c.inverted); break;
    case RenderCommand::Kind::StencilContent:
      setPass(Pass::Colour, 1.0f);
      applyStencilTest();
      break;
    case RenderCommand::Kind::StencilEnd: endStencil(); break;
    case RenderCommand::Kind::ScissorPush: pushScissor(c.rect); break;
    case RenderCommand::Kind::ScissorPop: popScissor(); break;
    case RenderCommand::Kind::GroupBegin: beginGroup(); break;
    case RenderCommand::Kind::GroupEnd: endGroup(c.opacity); break;
  }
}

detail::SoftPicture SoftwareRenderer::pictureOf(Texture* texture) {
  if (!texture) return {};
  // Once a picture: its file is not read again for each of its quads.
  if (!_unreadable.empty() &&
      std::find(_unreadable.begin(), _unreadable.end(), texture) != _unreadable.end()) {
    return {};
  }
  // Pixels let go of once a GPU had them are read again here, and kept while the picture is.
  const Image* image = texture->getImage();
  if (!image || image->empty() ||
      image->rgba.size() < size_t(image->width) * size_t(image->height) * 4) {
    _unreadable.push_back(texture);
    log("renderer: picture %s has no pixels; drawn plain white", texture->getName().c_str());
    return {};
  }
  return {image->rgba.data(), image->width, image->height};
}

void SoftwareRenderer::addQuad(const RenderCommand& c) {
  if (_pass == Pass::Skip) return;
  const detail::SoftPicture picture = pictureOf(c.texture);
  countQuad(picture.rgba ? static_cast<const void*>(c.texture) : nullptr, c.blend);
  const bool masking = _pass != Pass::Colour;
  // A mask drawn where the stencil takes no bit changes nothing.
  if (masking && _state.writeBit == 0) return;
  detail::SoftState state = _state;
  if (!masking) state.writeBit = 0;
  state.alphaTest = _pass == Pass::AlphaMask;
  state.threshold = _threshold;
  state.blend = c.blend;
  detail::paintQuad(surface(), state, picture, c.v);
}

// Draw calls, quads and texture binds as the GLES 2 renderer counts them, with one difference:
// without atlas pages every picture is a texture of its own, so a run of quads is one draw call
// only while its quads share the picture (and the blend). A quad without a picture draws white,
// which every page of the GPU holds: it joins whatever run is open. Stencil, scissor and group
// changes end a run, as they end a batch on the GPU.
void SoftwareRenderer::countQuad(const void* texture, BlendMode blend) {
  if (_batchQuads > 0) {
    const bool sameTexture = !texture || !_batchTexture || texture == _batchTexture;
    if (!sameTexture || blend != _batchBlend || _batchQuads >= MaxQuadsPerBatch) flush();
  }
  if (texture) _batchTexture = texture;
  _batchBlend = blend;
  ++_batchQuads;
}

void SoftwareRenderer::flush() {
  if (_batchQuads == 0) return;
  const void* bound = _batchTexture ? _batchTexture : &White;
  if (bound != _lastDrawnTexture) ++_stats.textureBinds;
  _lastDrawnTexture = bound;
  _stats.quads += _batchQuads;
  ++_stats.drawCalls;
  _batchQuads = 0;
}

void SoftwareRenderer::setPass(Pass pass, float threshold) {
  if (pass == _pass && (pass != Pass::AlphaMask || threshold == _threshold)) return;
  flush();
  _pass = pass;
  _threshold = threshold;
}

int SoftwareRenderer::activeStencilLevels() const {
  int n = 0;
  for (const StencilLevel& level : _stencil) n += level.active ? 1 : 0;
  return n;
}

void SoftwareRenderer::beginStencil(float threshold, bool inverted) {
  flush();
  const int bitIndex = activeStencilLevels();
  const bool active = bitIndex < StencilBits;
  _stencil.push_back({inverted, active});
  if (!active) {
    log("renderer: clipping nested deeper than %d levels; the inner clip is ignored",
        StencilBits);
    setPass(Pass::Skip, threshold);
    return;
  }
  const uint8_t bit = uint8_t(1u << bitIndex);
  // The bit may hold an earlier sibling's mask; cleared everywhere, not just in the scissor.
  surface().clearStencilBit(bit);
  // The mask's quads set the bit wherever they land; nothing is tested meanwhile.
  _state.testMask = _state.testRef = 0;
  _state.writeBit = bit;
  // A threshold of 1 or more keeps the mask quads whole: an alpha test at 1 would discard
  // every fragment and hide the clipped content altogether.
  setPass(threshold < 1.0f ? Pass::AlphaMask : Pass::Mask, threshold);
}

void SoftwareRenderer::endStencil() {
  if (_stencil.empty()) return;
  flush();
  _stencil.pop_back();
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
}

void SoftwareRenderer::applyStencilTest() {
  uint8_t mask = 0, ref = 0;
  int bitIndex = 0;
  for (const StencilLevel& level : _stencil) {
    if (!level.active) continue;
    const uint8_t bit = uint8_t(1u << bitIndex++);
    mask |= bit;
    if (!level.inverted) ref |= bit;
  }
  _state.testMask = mask;
  _state.testRef = ref;
  _state.writeBit = 0;
}

void SoftwareRenderer::pushScissor(const Rect& rect) {
  flush();
  Rect clip = rect;
  if (!_scissors.empty()) {
    const Rect& outer = _scissors.back();
    const float x0 = std::max(rect.getMinX(), outer.getMinX());
    const float y0 = std::max(rect.getMinY(), outer.getMinY());
    const float x1 = std::min(rect.getMaxX(), outer.getMaxX());
    const float y1 = std::min(rect.getMaxY(), outer.getMaxY());
    clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  _scissors.push_back(clip);
  applyScissor();
}

void SoftwareRenderer::popScissor() {
  if (_scissors.empty()) return;
  flush();
  _scissors.pop_back();
  applyScissor();
}

void SoftwareRenderer::applyScissor() {
  _state.x0 = 0;
  _state.y0 = 0;
  _state.x1 = _width;
  _state.y1 = _height;
  if (_scissors.empty()) return;
  const Rect& r = _scissors.back();
  const int x0 = pixelEdge(r.getMinX()), y0 = pixelEdge(r.getMinY());
  const int x1 = std::max(x0, pixelEdge(r.getMaxX())), y1 = std::max(y0, pixelEdge(r.getMaxY()));
  _state.x0 = std::clamp(x0, 0, _width);
  _state.y0 = std::clamp(y0, 0, _height);
  _state.x1 = std::clamp(x1, 0, _width);
  _state.y1 = std::clamp(y1, 0, _height);
}

void SoftwareRenderer::beginGroup() {
  flush();
  const size_t depth = _groups.size() + 1;
  if (_surfaces.size() <= depth) _surfaces.push_back(std::make_unique<detail::SoftSurface>());
  detail::SoftSurface& layer = *_surfaces[depth];
  layer.resize(_width, _height);
  const uint8_t transparent[4] = {0, 0, 0, 0};
  layer.clear(transparent);
  layer.clearStencil();
  _groups.push_back({std::move(_stencil)});
  _stencil.clear();
  applyScissor();
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
}

void SoftwareRenderer::endGroup(uint8_t opacity) {
  if (_groups.empty()) return;
  flush();
  const detail::SoftSurface& layer = surface();
  Group group = std::move(_groups.back());
  _groups.pop_back();
  applyScissor();
  _stencil = std::move(group.outerStencil);
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
  _batchTexture = &layer;
  _batchBlend = BlendMode::Normal;
  ++_batchQuads;
  flush();
  detail::compositeLayer(surface(), _state, layer, opacity);
}

Image SoftwareRenderer::picture() const {
  if (!_drawn || _surfaces.empty()) return {};
  const detail::SoftSurface& drawn = *_surfaces.front();
  const int w = drawn.width, h = drawn.height;
  Image image = Image::unset(w, h);
  // The surface's first row is the bottom one.
  const size_t stride = size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = &drawn.colour[size_t(h - 1 - y) * stride];
    uint8_t* dst = &image.rgba[size_t(y) * stride];
    for (int x = 0; x < w; ++x, src += 4, dst += 4) {
      if (src[3] == 255) {
        std::memcpy(dst, src, 4);
        continue;
      }
      dst[0] = straightened(src[0], src[3]);
      dst[1] = straightened(src[1], src[3]);
      dst[2] = straightened(src[2], src[3]);
      dst[3] = src[3];
    }
  }
  return image;
}

}  // namespace eng
