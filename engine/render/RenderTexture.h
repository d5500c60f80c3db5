// An offscreen picture to draw into (colour RGBA8, depth 24, stencil 8), read back and saved.
#pragma once

#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Ref.h"
#include "engine/render/Framebuffer.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class Node;

class RenderTexture : public Ref {
 public:
  // Autoreleased; needs a current GL context. nullptr (and a log line) when no framebuffer
  // of that size can be made.
  static RenderTexture* create(int width, int height);

  // Draws go here between begin and end; end restores the previous target and viewport.
  void begin();
  void end();
  // Clears to `clear` and draws the queue with `renderer`.
  void render(Renderer& renderer, const RenderQueue& queue, Color4B clear = {0, 0, 0, 0});
  // Clears and draws `node` and its subtree as the director would (root at the origin).
  void visit(Renderer& renderer, Node* node, Color4B clear = {0, 0, 0, 0});

  // Straight alpha, top row first.
  Image readPixels() const;
  // PNG or JPEG by the path's extension. False, with a log line and no file, when the path
  // cannot be written.
  bool saveToFile(const std::string& path) const;

  int getWidth() const { return _framebuffer.width(); }
  int getHeight() const { return _framebuffer.height(); }

 private:
  RenderTexture() = default;
  detail::Framebuffer _framebuffer;
  unsigned _outerFramebuffer = 0;
  int _outerViewport[4] = {0, 0, 0, 0};
  bool _active = false;
  RenderQueue _queue;
};

}  // namespace eng
