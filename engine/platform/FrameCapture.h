// Pictures of a scene on demand, without a window: what a headless play script's "shot" needs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class GLES2Renderer;
class Node;
class OffscreenContext;
class RenderTexture;

class FrameCapture {
 public:
  FrameCapture();
  ~FrameCapture();
  FrameCapture(const FrameCapture&) = delete;
  FrameCapture& operator=(const FrameCapture&) = delete;

  // Draws the scene (usually the director's running one) at the window size, as the window
  // would show it. The GL context is made on the first call and kept. nullopt, with the reason
  // in `error`, when no context or picture can be made.
  std::optional<Image> capture(Node* scene, Size windowSize, std::string& error);

 private:
  std::unique_ptr<OffscreenContext> _context;
  std::unique_ptr<GLES2Renderer> _renderer;
  // Kept between shots of one size, so that a script taking many pictures makes one target.
  RefPtr<RenderTexture> _target;
};

}  // namespace eng
