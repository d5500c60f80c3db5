// What the scene graph hands to a renderer: quads and clip/group markers, in drawing order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class Texture;

// Colour is premultiplied by alpha (opacity folded in).
struct Vertex {
  float x = 0, y = 0;  // window points
  float u = 0, v = 0;  // 0..1 over the texture's own picture, v = 0 at the top row
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class BlendMode : uint8_t {
  Normal,    // premultiplied source over
  Additive,  // particles with additive blending
};

struct RenderCommand {
  enum class Kind : uint8_t {
    Quad,            // texture (null = plain white) with 4 corners: bl, br, tl, tr
    StencilBegin,    // following quads draw the stencil mask (fragments with alpha <= threshold discarded)
    StencilContent,  // following quads are clipped by the mask (inverted: drawn outside it)
    StencilEnd,      // mask popped
    ScissorPush,     // clip to `rect` (window points), intersected with the enclosing scissor
    ScissorPop,
    GroupBegin,      // following commands draw into an offscreen layer...
    GroupEnd,        // ...which is composited at `opacity` (cross-fade)
  };
  Kind kind = Kind::Quad;
  BlendMode blend = BlendMode::Normal;
  bool inverted = false;
  uint8_t opacity = 255;
  float alphaThreshold = 1.0f;
  Texture* texture = nullptr;
  Vertex v[4];
  Rect rect;
};

class RenderQueue {
 public:
  void addQuad(Texture* texture, const Vertex (&v)[4], BlendMode blend = BlendMode::Normal);
  void beginStencil(float alphaThreshold, bool inverted);
  void beginStencilContent();
  void endStencil();
  void pushScissor(const Rect& windowRect);
  void popScissor();
  void beginGroup();
  void endGroup(uint8_t opacity);

  const std::vector<RenderCommand>& commands() const { return _commands; }
  // Keeps capacity so a steady frame allocates nothing.
  void clear();
  std::size_t quadCount() const;
  // Quads left out since the last clear because they would draw nothing.
  std::size_t droppedQuads() const { return _dropped; }

  // A quad of a fully transparent picture, or with every corner's colour and alpha at 0,
  // leaves no trace in the picture: outside a stencil mask it never enters the queue.
  static bool drawsNothing(const Texture* texture, const Vertex (&v)[4]);

 private:
  // The innermost stencil is still taking its mask (not yet its content).
  void closeMask();

  std::vector<RenderCommand> _commands;
  // One entry per open stencil: true while it takes its mask.
  std::vector<bool> _masks;
  int _openMasks = 0;
  std::size_t _dropped = 0;
};

// What one render() cost the GPU: the frame-cost figures of benchmarks and play scripts.
struct RenderStats {
  int drawCalls = 0;
  int quads = 0;         // quads drawn, layer composites included
  int textureBinds = 0;  // changes of the bound texture
};

// Draws a queue. The GLES2 renderer and the null renderer implement it.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws into the current target (window or render texture) of the given size in points.
  virtual void render(const RenderQueue& queue, Size target, Color4B clear = {0, 0, 0, 255}) = 0;
  // Draw calls issued by the last render() (benchmarks and the frame-cost report).
  virtual int lastDrawCalls() const = 0;
  // The figures of the last render(); all 0 for a renderer that draws nothing.
  virtual RenderStats lastStats() const { return {lastDrawCalls(), 0, 0}; }
  // False for a renderer that only takes the queue (headless frames).
  virtual bool drawsPixels() const { return true; }
};

class NullRenderer final : public Renderer {
 public:
  void render(const RenderQueue&, Size, Color4B) override {}
  int lastDrawCalls() const override { return 0; }
  RenderStats lastStats() const override { return {}; }
  bool drawsPixels() const override { return false; }
};

}  // namespace eng
