#include "engine/render/SoftWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng::detail {

namespace {

// As the GLES 2 renderer: its batches hold at most this many quads.
constexpr int MaxQuadsPerBatch = 16384;
// Stands for the plain white of a quad without a texture.
constexpr char White = 0;

// Pixel i covers [i, i+1); an edge owns the pixels whose centres it encloses.
int pixelEdge(float v) { return int(std::ceil(v - 0.5f)); }

}  // namespace

void SoftWalk::run(const RenderQueue& queue, const uint8_t (&clear)[4]) {
  SoftSurface& picture = surface();
  picture.clear(clear, _setup.rowFrom, _setup.rowTo);
  picture.clearStencil(_setup.rowFrom, _setup.rowTo);
  applyScissor();
  const std::vector<RenderCommand>& commands = queue.commands();
  for (size_t i = 0; i < commands.size(); ++i) command(commands[i], (*_setup.pictures)[i]);
  flush();
  // A queue cut short (an exception in a visit, a bad node) leaves nothing open.
  while (!_groups.empty()) endGroup(255);
  _stencil.clear();
  _scissors.clear();
}

void SoftWalk::command(const RenderCommand& c, const SoftPicture& picture) {
  switch (c.kind) {
    case RenderCommand::Kind::Quad: addQuad(c, picture); break;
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

void SoftWalk::addQuad(const RenderCommand& c, const SoftPicture& picture) {
  if (_pass == Pass::Skip) return;
  countQuad(picture.rgba ? static_cast<const void*>(c.texture) : nullptr, c.blend);
  const bool masking = _pass != Pass::Colour;
  // A mask drawn where the stencil takes no bit changes nothing.
  if (masking && _state.writeBit == 0) return;
  SoftState state = _state;
  if (!masking) state.writeBit = 0;
  state.alphaTest = _pass == Pass::AlphaMask;
  state.threshold = _threshold;
  state.blend = c.blend;
  paintQuad(surface(), state, picture, c.v);
}

// Draw calls, quads and texture binds as the GLES 2 renderer counts them, with one difference:
// without atlas pages every picture is a texture of its own, so a run of quads is one draw call
// only while its quads share the picture (and the blend). A quad without a picture draws white,
// which every page of the GPU holds: it joins whatever run is open. Stencil, scissor and group
// changes end a run, as they end a batch on the GPU.
void SoftWalk::countQuad(const void* texture, BlendMode blend) {
  if (_batchQuads > 0) {
    const bool sameTexture = !texture || !_batchTexture || texture == _batchTexture;
    if (!sameTexture || blend != _batchBlend || _batchQuads >= MaxQuadsPerBatch) flush();
  }
  if (texture) _batchTexture = texture;
  _batchBlend = blend;
  ++_batchQuads;
}

void SoftWalk::flush() {
  if (_batchQuads == 0) return;
  const void* bound = _batchTexture ? _batchTexture : &White;
  if (bound != _lastDrawnTexture) ++_stats.textureBinds;
  _lastDrawnTexture = bound;
  _stats.quads += _batchQuads;
  ++_stats.drawCalls;
  _batchQuads = 0;
}

void SoftWalk::setPass(Pass pass, float threshold) {
  if (pass == _pass && (pass != Pass::AlphaMask || threshold == _threshold)) return;
  flush();
  _pass = pass;
  _threshold = threshold;
}

void SoftWalk::beginStencil(float threshold, bool inverted) {
  flush();
  const int bitIndex = detail::activeStencilLevels(_stencil);
  const bool active = bitIndex < StencilBits;
  _stencil.push_back({inverted, active});
  if (!active) {
    if (_setup.counts) {
      log("renderer: clipping nested deeper than %d levels; the inner clip is ignored",
          StencilBits);
    }
    setPass(Pass::Skip, threshold);
    return;
  }
  const uint8_t bit = uint8_t(1u << bitIndex);
  // The bit may hold an earlier sibling's mask; cleared everywhere, not just in the scissor.
  surface().clearStencilBit(bit, _setup.rowFrom, _setup.rowTo);
  // The mask's quads set the bit wherever they land; nothing is tested meanwhile.
  _state.testMask = _state.testRef = 0;
  _state.writeBit = bit;
  // A threshold of 1 or more keeps the mask quads whole: an alpha test at 1 would discard
  // every fragment and hide the clipped content altogether.
  setPass(threshold < 1.0f ? Pass::AlphaMask : Pass::Mask, threshold);
}

void SoftWalk::endStencil() {
  if (_stencil.empty()) return;
  flush();
  _stencil.pop_back();
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
}

void SoftWalk::applyStencilTest() {
  const detail::StencilTest test = detail::stencilTest(_stencil);
  // Eight levels at most are active: both fit the stencil's byte.
  _state.testMask = uint8_t(test.mask);
  _state.testRef = uint8_t(test.ref);
  _state.writeBit = 0;
}

void SoftWalk::pushScissor(const Rect& rect) {
  flush();
  _scissors.push_back(detail::nestedScissor(rect, _scissors));
  applyScissor();
}

void SoftWalk::popScissor() {
  if (_scissors.empty()) return;
  flush();
  _scissors.pop_back();
  applyScissor();
}

void SoftWalk::applyScissor() {
  int x0 = 0, y0 = 0, x1 = _setup.width, y1 = _setup.height;
  if (!_scissors.empty()) {
    const Rect& r = _scissors.back();
    x0 = pixelEdge(r.getMinX());
    y0 = pixelEdge(r.getMinY());
    x1 = std::max(x0, pixelEdge(r.getMaxX()));
    y1 = std::max(y0, pixelEdge(r.getMaxY()));
  }
  _state.x0 = std::clamp(x0, 0, _setup.width);
  _state.x1 = std::clamp(x1, 0, _setup.width);
  // Within the walk's band of rows.
  _state.y0 = std::clamp(y0, _setup.rowFrom, _setup.rowTo);
  _state.y1 = std::clamp(y1, _setup.rowFrom, _setup.rowTo);
}

void SoftWalk::beginGroup() {
  flush();
  _groups.push_back(std::move(_stencil));
  _stencil.clear();
  SoftSurface& layer = surface();
  const uint8_t transparent[4] = {0, 0, 0, 0};
  layer.clear(transparent, _setup.rowFrom, _setup.rowTo);
  layer.clearStencil(_setup.rowFrom, _setup.rowTo);
  applyScissor();
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
}

void SoftWalk::endGroup(uint8_t opacity) {
  if (_groups.empty()) return;
  flush();
  const SoftSurface& layer = surface();
  _stencil = std::move(_groups.back());
  _groups.pop_back();
  applyScissor();
  setPass(Pass::Colour, 1.0f);
  applyStencilTest();
  _batchTexture = &layer;
  _batchBlend = BlendMode::Normal;
  ++_batchQuads;
  flush();
  compositeLayer(surface(), _state, layer, opacity);
}

}  // namespace eng::detail
