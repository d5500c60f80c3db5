// The pixel work of the software renderer: quads rasterised and shaded as the GLES 2 renderer's
// GPU does it (pixel centres at +0.5, shared edges drawn once, affine texture coordinates and
// colours, linear filtering clamped to the picture's edge, premultiplied blending on 8 bits).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/RenderQueue.h"

namespace eng::detail {

// A picture being drawn: premultiplied RGBA, 8 bits a channel, and an 8-bit stencil. Rows run
// bottom first, as window points run up.
struct SoftSurface {
  int width = 0, height = 0;
  std::vector<uint8_t> colour;   // 4 bytes a pixel
  std::vector<uint8_t> stencil;  // 1 byte a pixel

  // Throws std::bad_alloc when there is no room; keeps its memory for a picture of the size.
  void resize(int w, int h);
  // The rows [y0, y1): their colour, their stencil, or one bit of it.
  void clear(const uint8_t (&premultiplied)[4], int y0, int y1);
  void clearStencil(int y0, int y1);
  void clearStencilBit(uint8_t bit, int y0, int y1);
};

// What a quad's fragments pass on their way to the surface.
struct SoftState {
  // Pixels that may be touched: [x0, x1) x [y0, y1), the scissor within the surface.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The stencil test: drawn where (stencil & testMask) == testRef; a mask of 0 tests nothing.
  uint8_t testMask = 0, testRef = 0;
  // Non-zero while a mask is drawn: the bit is set where a fragment lands, colour untouched.
  uint8_t writeBit = 0;
  // A mask's fragments with alpha <= threshold are discarded (only when alphaTest).
  bool alphaTest = false;
  float threshold = 1.0f;
  BlendMode blend = BlendMode::Normal;
};

// A texture's pixels as the renderer samples them: straight alpha, top row first, premultiplied
// texel by texel as an upload to the GPU does it. No pixels: plain white.
struct SoftPicture {
  const uint8_t* rgba = nullptr;
  int width = 0, height = 0;
};

void paintQuad(SoftSurface& surface, const SoftState& state, const SoftPicture& picture,
               const Vertex (&v)[4]);
// A group's layer over the surface at `opacity` (premultiplied source over), texel for pixel.
void compositeLayer(SoftSurface& surface, const SoftState& state, const SoftSurface& layer,
                    uint8_t opacity);

}  // namespace eng::detail
