#include "engine/scene/RenderQueue.h"

namespace eng {

void RenderQueue::addQuad(Texture* texture, const Vertex (&v)[4], BlendMode blend) {
  RenderCommand& c = _commands.emplace_back();
  c.kind = RenderCommand::Kind::Quad;
  c.texture = texture;
  c.blend = blend;
  for (int i = 0; i < 4; ++i) c.v[i] = v[i];
}

void RenderQueue::beginStencil(float alphaThreshold, bool inverted) {
  RenderCommand& c = _commands.emplace_back();
  c.kind = RenderCommand::Kind::StencilBegin;
  c.alphaThreshold = alphaThreshold;
  c.inverted = inverted;
}

void RenderQueue::beginStencilContent() {
  _commands.emplace_back().kind = RenderCommand::Kind::StencilContent;
}

void RenderQueue::endStencil() { _commands.emplace_back().kind = RenderCommand::Kind::StencilEnd; }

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
