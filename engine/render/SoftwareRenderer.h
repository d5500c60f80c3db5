// Draws render queues into memory, without a GPU: the pictures of a game that has no window
// (headless shots, the photo, pictures made from sprites). Command for command it draws what the
// GLES 2 renderer draws: the same quads, stencil clipping, scissors and faded groups, with the
// same filtering and blending. Pictures are sampled from the texture's own pixels. A large picture
// is drawn in bands of rows side by side, each walking the whole queue over its own rows.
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
  void run(const RenderQueue& queue, Color4B clear);
  // Surfaces for the picture and the deepest group of the queue, each of the picture's size.
  void prepareSurfaces(const RenderQueue& queue);
  // Each quad's pixels, found before any drawing starts (a picture may be read from its file).
  void findPictures(const RenderQueue& queue);
  detail::SoftPicture pictureOf(Texture* texture);

  // The picture, then a layer for each depth of group.
  std::vector<std::unique_ptr<detail::SoftSurface>> _surfaces;
  std::vector<detail::SoftPicture> _pictures;
  std::vector<const Texture*> _unreadable;
  int _width = 0, _height = 0;
  bool _drawn = false;
  RenderStats _stats;
};

}  // namespace eng
