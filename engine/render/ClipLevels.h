// What both renderers keep alike of the clips open while a queue is drawn: the stencil's
// nested masks, one bit a level, and the nested scissor rectangles.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Math.h"

namespace eng::detail {

struct StencilLevel {
  bool inverted = false;
  bool active = false;  // false past the stencil's eight levels: clips nothing
};

// The levels that hold a bit: the first ones, as many as the stencil has bits.
inline int activeStencilLevels(const std::vector<StencilLevel>& levels) {
  int n = 0;
  for (const StencilLevel& level : levels) n += level.active ? 1 : 0;
  return n;
}

// The test the open levels make: a pixel passes where the bit of each active level is set
// (clear for an inverted one). A mask of 0 tests nothing.
struct StencilTest {
  unsigned mask = 0;
  unsigned ref = 0;
};
inline StencilTest stencilTest(const std::vector<StencilLevel>& levels) {
  StencilTest test;
  int bitIndex = 0;
  for (const StencilLevel& level : levels) {
    if (!level.active) continue;
    const unsigned bit = 1u << bitIndex++;
    test.mask |= bit;
    if (!level.inverted) test.ref |= bit;
  }
  return test;
}

// A scissor opened inside the innermost of `open`: the part of it within that one (empty
// where they do not meet).
inline Rect nestedScissor(const Rect& rect, const std::vector<Rect>& open) {
  if (open.empty()) return rect;
  const Rect& outer = open.back();
  const float x0 = std::max(rect.getMinX(), outer.getMinX());
  const float y0 = std::max(rect.getMinY(), outer.getMinY());
  const float x1 = std::min(rect.getMaxX(), outer.getMaxX());
  const float y1 = std::min(rect.getMaxY(), outer.getMaxY());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace eng::detail
