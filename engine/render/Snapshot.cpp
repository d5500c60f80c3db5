#include "engine/render/Snapshot.h"

#include <cmath>
#include <new>

#include "engine/core/Director.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

namespace {

// Behind the scene a shot shows what the window shows there.
constexpr Color4B WindowClear{0, 0, 0, 255};

// The window's renderer draws in the window's context, which is current while the game runs.
GLES2Renderer* windowRenderer() {
  return dynamic_cast<GLES2Renderer*>(Director::getInstance()->getRenderer());
}

}  // namespace

Snapshot& Snapshot::shared() {
  // Never destroyed: a window's render target would outlive the driver's own teardown at exit.
  static Snapshot* snapshot = new Snapshot();
  return *snapshot;
}

Snapshot::Snapshot() = default;
Snapshot::~Snapshot() = default;

void Snapshot::release() {
  _target.reset();
  _software.reset();
}

RenderTexture* Snapshot::windowTarget(int width, int height, std::string& error) {
  if (_target && (_target->getWidth() != width || _target->getHeight() != height)) {
    _target.reset();
  }
  if (!_target) _target = RenderTexture::create(width, height);
  if (!_target) {
    error = "no render texture of " + std::to_string(width) + "x" + std::to_string(height);
  }
  return _target.get();
}

std::optional<Image> Snapshot::drawNode(Node* node, int width, int height, Color4B clear,
                                        std::string& error) {
  _queue.clear();
  if (node) node->visit(_queue, Affine::identity(), 255, Color3B::white());
  std::optional<Image> picture = drawQueue(_queue, width, height, clear, error);
  // The queue names the node's textures: it holds none of them past the picture.
  _queue.clear();
  return picture;
}

std::optional<Image> Snapshot::drawQueue(const RenderQueue& queue, int width, int height,
                                         Color4B clear, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "no picture of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels can be drawn";
    return std::nullopt;
  }
  if (GLES2Renderer* window = windowRenderer()) {
    // Pictures of the software renderer stay in memory; the window's go to its GPU.
    _software.reset();
    RenderTexture* target = windowTarget(width, height, error);
    if (!target) return std::nullopt;
    target->render(*window, queue, clear);
    _lastStats = window->lastStats();
    return target->readPixels();
  }
  // A render target of the window's context cannot be kept without it.
  _target.reset();
  if (!_software) _software = std::make_unique<SoftwareRenderer>();
  if (!_software->draw(queue, width, height, clear, error)) return std::nullopt;
  _lastStats = _software->lastStats();
  try {
    return _software->picture();
  } catch (const std::bad_alloc&) {
    error = "no memory for a picture of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels";
    return std::nullopt;
  }
}

std::optional<Image> Snapshot::drawScene(Node* scene, Size windowSize, std::string& error) {
  const int width = static_cast<int>(std::lround(windowSize.width));
  const int height = static_cast<int>(std::lround(windowSize.height));
  if (scene) return drawNode(scene, width, height, WindowClear, error);
  return drawQueue(RenderQueue(), width, height, WindowClear, error);
}

}  // namespace eng
