// Draws render queues into memory, without a GPU: the pictures of a game that has no window
// (headless shots, the photo, pictures made from sprites). Command for command it draws what the
// GLES 2 renderer draws: the same quads, stencil clipping, scissors and faded groups, with the
// same filtering and blending. Pictures are sampled from the texture's own pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/render/SoftRaster.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class SoftwareRenderer final : public Renderer {
 public:
  // The largest side of a picture it draws (as a GPU's render target has one).
  static constexpr int MaxSide = 16384;

  SoftwareRenderer();
  ~SoftwareRenderer() override;
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  // Draws the queue into a picture of the target's size (rounded to whole pixels), cleared to
  // `clear`. False, with the reason in `error`, for a size it cannot draw or when there is no
  // memory for the picture; nothing is left drawn then.
  bool draw(const RenderQueue& queue, int width, int height, Color4B clear, std::string& error);
  void render(const RenderQueue& queue, Size target, Color4B clear = {0, 0, 0, 255}) override;
  int lastDrawCalls() const override { return _stats.drawCalls; }
  RenderStats lastStats() const override { return _stats; }

  // The last picture drawn as a render texture reads back: straight alpha, top row first.
  // Empty when the last draw failed.
  Image picture() const;
  // Lets go of the memory kept between pictures of one size.
  void releaseBuffers();

 private:
  enum class Pass : uint8_t { Colour, Mask, AlphaMask, Skip };
  struct StencilLevel {
    bool inverted = false;
    bool active = false;  // false past the stencil's eight levels: clips nothing
  };
  struct Group {
    std::vector<StencilLevel> outerStencil;
  };

  void run(const RenderQueue& queue, Color4B clear);
  void command(const RenderCommand& command);
  void addQuad(const RenderCommand& command);
  detail::SoftPicture pictureOf(Texture* texture);
  detail::SoftSurface& surface();
  // The figures: a draw call per run of quads that the GPU would draw at once.
  void countQuad(const void* texture, BlendMode blend);
  void flush();
  void setPass(Pass pass, float threshold);
  void beginStencil(float threshold, bool inverted);
  void endStencil();
  void applyStencilTest();
  void pushScissor(const Rect& rect);
  void popScissor();
  void applyScissor();
  void beginGroup();
  void endGroup(uint8_t opacity);
  int activeStencilLevels() const;

  // The picture, then a layer for each group open.
  std::vector<std::unique_ptr<detail::SoftSurface>> _surfaces;
  bool _drawn = false;

  // Per picture.
  int _width = 0, _height = 0;
  detail::SoftState _state;
  Pass _pass = Pass::Colour;
  float _threshold = 1.0f;
  std::vector<StencilLevel> _stencil;
  std::vector<Rect> _scissors;
  std::vector<Group> _groups;
  std::vector<const Texture*> _unreadable;

  RenderStats _stats;
  int _batchQuads = 0;
  const void* _batchTexture = nullptr;
  const void* _lastDrawnTexture = nullptr;
  BlendMode _batchBlend = BlendMode::Normal;
};

}  // namespace eng
