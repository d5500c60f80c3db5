// Draws render queues with OpenGL ES 2: batched quads, stencil clipping, scissors, layers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ClipLevels.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class GLES2Renderer final : public Renderer {
 public:
  // Needs the GL context it will draw with to be current, now and at every call.
  GLES2Renderer();
  ~GLES2Renderer() override;
  GLES2Renderer(const GLES2Renderer&) = delete;
  GLES2Renderer& operator=(const GLES2Renderer&) = delete;

  void render(const RenderQueue& queue, Size target, Color4B clear = {0, 0, 0, 255}) override;
  int lastDrawCalls() const override { return _drawCalls; }
  RenderStats lastStats() const override { return _stats; }
  // Where the window's picture goes in its drawable, in pixels from the bottom-left (a view
  // with bars around it, maybe larger or smaller than the target, which is scaled to fit);
  // a width of 0 is the target's own size at the corner. Pictures drawn off screen (layers,
  // render textures) keep their own size and corner.
  void setViewport(int x, int y, int width, int height) {
    _viewport[0] = x;
    _viewport[1] = y;
    _viewport[2] = width;
    _viewport[3] = height;
  }
  // A renderer that draws pictures now and then, not frames: see TextureStore.
  void setDrawsPicturesOnly(bool only) { _picturesOnly = only; }
  // Waits until the GPU has finished what was drawn (frame timing without a buffer swap).
  void finish();

  // After the GL context was lost and a new one made current: every GL object is forgotten
  // (not deleted: the old context took them along) and pictures upload again on next use.
  void contextRecreated();
  // Changes each time GL objects are made anew; textures carry the value they were uploaded at.
  unsigned generation() const { return _generation; }
  // Atlas pages in use (the frame-cost report).
  std::size_t atlasPages() const { return _textures ? _textures->pageCount() : 0; }
  // Pictures too big for a page, each in a texture of its own.
  std::size_t ownTextures() const { return _textures ? _textures->ownTextureCount() : 0; }

 private:
  struct GpuVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
    // Colour draws; Mask and AlphaMask write the stencil only (AlphaMask discards by alpha);
  // Skip drops quads of a mask nested deeper than the stencil has bits.
  enum class Pass : uint8_t { Colour, Mask, AlphaMask, Skip };
  using StencilLevel = detail::StencilLevel;
  struct Group {
    std::vector<StencilLevel> outerStencil;
    unsigned outerFramebuffer = 0;
    bool layered = false;  // false when no layer could be made: drawn straight, unfaded
  };

  bool ensureResources();
  void releaseResources();
  void draw(const RenderCommand& command);
  void addQuad(const RenderCommand& command);
  void appendQuad(const detail::TexturePlacement& at, const Vertex (&v)[4]);
  void flush();
  void setPass(Pass pass, float threshold);
  void beginStencil(float threshold, bool inverted);
  void beginStencilContent();
  void endStencil();
  void applyStencilTest();
  void pushScissor(const Rect& rect);
  void popScissor();
  void applyScissor();
  // The window's viewport, or the target's own while drawing off screen.
  void applyViewport();
  void beginGroup();
  void endGroup(uint8_t opacity);

  unsigned _generation = 0;
  bool _picturesOnly = false;
  bool _ready = false;
  bool _broken = false;
  std::unique_ptr<detail::TextureStore> _textures;
  detail::ShaderProgram _colourProgram, _maskProgram;
  int _colourScale = -1, _maskScale = -1, _maskThreshold = -1;
  unsigned _vertexBuffer = 0, _indexBuffer = 0;

  int _viewport[4] = {0, 0, 0, 0};
  // Layered groups open: while any is, drawing goes to a layer of the target's own size.
  int _openLayers = 0;

  // Per frame.
  Size _target;
  int _drawCalls = 0;
  RenderStats _stats;
  unsigned _lastDrawnTexture = 0;
  int _stencilBits = 0;
  std::vector<GpuVertex> _vertices;
  unsigned _batchTexture = 0;
  BlendMode _batchBlend = BlendMode::Normal;
  Pass _pass = Pass::Colour;
  float _threshold = 1.0f;
  std::vector<StencilLevel> _stencil;
  std::vector<Rect> _scissors;
  std::vector<Group> _groups;
  // Groups begun at the top level this frame.
  int _topGroups = 0;
  std::vector<std::unique_ptr<detail::Framebuffer>> _layers;
  unsigned _baseFramebuffer = 0;
};

}  // namespace eng
