// Turns a rectangle in node space and a piece of a picture into a render-queue quad.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/RenderQueue.h"

namespace eng::detail {

// Colour with opacity folded in, the form every quad carries.
struct QuadColor {
  uint8_t r, g, b, a;
  QuadColor(Color3B color, uint8_t opacity)
      : r(premultiply(color.r, opacity)),
        g(premultiply(color.g, opacity)),
        b(premultiply(color.b, opacity)),
        a(opacity) {}
  static uint8_t premultiply(uint8_t channel, uint8_t alpha) {
    return uint8_t((unsigned(channel) * alpha + 127u) / 255u);
  }
};

// `local` is in node space; `uv` spans the picture with v = 0 at its top row.
inline void addQuad(RenderQueue& queue, Texture* texture, const Affine& toWorld, const Rect& local,
                    const Rect& uv, QuadColor color, BlendMode blend = BlendMode::Normal) {
  const Vec2 corners[4] = {{local.getMinX(), local.getMinY()}, {local.getMaxX(), local.getMinY()},
                           {local.getMinX(), local.getMaxY()}, {local.getMaxX(), local.getMaxY()}};
  const float us[4] = {uv.getMinX(), uv.getMaxX(), uv.getMinX(), uv.getMaxX()};
  const float vs[4] = {uv.getMaxY(), uv.getMaxY(), uv.getMinY(), uv.getMinY()};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = toWorld.apply(corners[i]);
    v[i] = {p.x, p.y, us[i], vs[i], color.r, color.g, color.b, color.a};
  }
  queue.addQuad(texture, v, blend);
}

}  // namespace eng::detail
