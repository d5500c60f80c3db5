// One walk through a render queue for the software renderer, over a band of the picture's rows:
// the GLES 2 renderer's state, command for command (stencil levels, scissors, groups and their
// layers), with the draw calls it would make counted. Bands share no pixel, so walks of the
// bands of one picture may run side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ClipLevels.h"
#include "engine/render/SoftRaster.h"
#include "engine/scene/RenderQueue.h"

namespace eng::detail {

class SoftWalk {
 public:
  struct Setup {
    // The picture, then a layer for each depth of group; all of the picture's size.
    const std::vector<std::unique_ptr<SoftSurface>>* surfaces = nullptr;
    // Each quad's picture, by the command's place in the queue.
    const std::vector<SoftPicture>* pictures = nullptr;
    int width = 0, height = 0;
    int rowFrom = 0, rowTo = 0;
    // One walk of a picture counts the figures and logs what it leaves out.
    bool counts = false;
  };
  static constexpr int StencilBits = 8;

  explicit SoftWalk(const Setup& setup) : _setup(setup) {}
  // Clears the band to `clear` (premultiplied) and draws the queue there.
  void run(const RenderQueue& queue, const uint8_t (&clear)[4]);
  const RenderStats& stats() const { return _stats; }

 private:
  enum class Pass : uint8_t { Colour, Mask, AlphaMask, Skip };
  using StencilLevel = detail::StencilLevel;

  SoftSurface& surface() const { return *(*_setup.surfaces)[_groups.size()]; }
  void command(const RenderCommand& c, const SoftPicture& picture);
  void addQuad(const RenderCommand& c, const SoftPicture& picture);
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

  Setup _setup;
  SoftState _state;
  Pass _pass = Pass::Colour;
  float _threshold = 1.0f;
  std::vector<StencilLevel> _stencil;
  std::vector<Rect> _scissors;
  // The stencil levels outside each open group.
  std::vector<std::vector<StencilLevel>> _groups;

  RenderStats _stats;
  int _batchQuads = 0;
  const void* _batchTexture = nullptr;
  const void* _lastDrawnTexture = nullptr;
  BlendMode _batchBlend = BlendMode::Normal;
};

}  // namespace eng::detail
