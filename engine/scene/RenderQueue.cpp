/*
 * Records quads and stencil, scissor and group markers as one flat list in call order, leaving out
 * quads that would show nothing. Each stencil runs through begin, content and end; _masks holds
 * the state of every open one, and _openMasks counts those still taking their mask, which addQuad
 * checks before dropping a quad.
 */
#include "engine/scene/RenderQueue.h"

#include "engine/assets/Texture.h"

namespace eng {

namespace {

// Premultiplied throughout: a corner of all zeros adds nothing in either blend mode.
bool cornerIsBlank(const Vertex& v) { return (v.r | v.g | v.b | v.a) == 0; }

}  // namespace

// A null texture is plain white, so then the corners alone decide.
bool RenderQueue::drawsNothing(const Texture* texture, const Vertex (&v)[4]) {
  if (texture && texture->isFullyTransparent()) return true;
  return cornerIsBlank(v[0]) && cornerIsBlank(v[1]) && cornerIsBlank(v[2]) && cornerIsBlank(v[3]);
}

void RenderQueue::addQuad(Texture* texture, const Vertex (&v)[4], BlendMode blend) {
  // A mask's quads shape the stencil whatever they show (a threshold of 1 keeps them whole).
  if (_openMasks == 0 && drawsNothing(texture, v)) {
    ++_dropped;
    return;
  }
  RenderCommand& c = _commands.emplace_back();
  c.kind = RenderCommand::Kind::Quad;
  c.texture = texture;
  c.blend = blend;
  for (int i = 0; i < 4; ++i) c.v[i] = v[i];
}

void RenderQueue::beginStencil(float alphaThreshold, bool inverted) {
  _masks.push_back(true);
  ++_openMasks;
  RenderCommand& c = _commands.emplace_back();
  c.kind = RenderCommand::Kind::StencilBegin;
  c.alphaThreshold = alphaThreshold;
  c.inverted = inverted;
}

void RenderQueue::beginStencilContent() {
  closeMask();
  _commands.emplace_back().kind = RenderCommand::Kind::StencilContent;
}

void RenderQueue::endStencil() {
  // Covers a stencil ended without content, whose mask would otherwise stay counted and stop later
  // quads from being dropped.
  closeMask();
  if (!_masks.empty()) _masks.pop_back();
  _commands.emplace_back().kind = RenderCommand::Kind::StencilEnd;
}

// Lowers the count once per stencil, however often it is called. With a stencil nested inside
// another's mask, closing the inner one leaves the count at 1, so quads are still kept.
void RenderQueue::closeMask() {
  if (_masks.empty() || !_masks.back()) return;
  _masks.back() = false;
  --_openMasks;
}

void RenderQueue::clear() {
  _commands.clear();
  _masks.clear();
  _openMasks = 0;
  _dropped = 0;
}

void RenderQueue::pushScissor(const Rect& windowRect) {
  RenderCommand& c = _commands.emplace_back();
  c.kind = RenderCommand::Kind::ScissorPush;
  c.rect = windowRect;
}

void RenderQueue::popScissor() { _commands.emplace_back().kind = RenderCommand::Kind::ScissorPop; }

void RenderQueue::beginGroup() { _commands.emplace_back().kind = RenderCommand::Kind::GroupBegin; }

void RenderQueue::endGroup(uint8_t opacity) {
  RenderCommand& c = _commands.emplace_back();
  c.kind = RenderCommand::Kind::GroupEnd;
  c.opacity = opacity;
}

std::size_t RenderQueue::quadCount() const {
  std::size_t n = 0;
  for (const RenderCommand& c : _commands)
    if (c.kind == RenderCommand::Kind::Quad) ++n;
  return n;
}

}  // namespace eng
