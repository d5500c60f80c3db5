#include "engine/render/Snapshot.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

namespace {

// Behind the scene a shot shows what the window shows there.
constexpr Color4B WindowClear{0, 0, 0, 255};
// Pictures go to framebuffers of their own, so the context's own surface can stay tiny.
constexpr int ContextSurfaceSide = 16;

std::unique_ptr<OffscreenContext> makeOffscreenContext(std::string& error) {
  return OffscreenContext::create(ContextSurfaceSide, ContextSurfaceSide, error);
}

// The window's renderer draws in the window's context, which is current while the game runs.
GLES2Renderer* windowRenderer() {
  return dynamic_cast<GLES2Renderer*>(Director::getInstance()->getRenderer());
}

}  // namespace

Snapshot& Snapshot::shared() {
  // Never destroyed: its GL objects would outlive the driver's own teardown at exit.
  static Snapshot* snapshot = new Snapshot();
  return *snapshot;
}

Snapshot::Snapshot(ContextMaker makeContext)
    : _makeContext(makeContext ? std::move(makeContext) : ContextMaker(makeOffscreenContext)) {}

Snapshot::~Snapshot() { releaseContext(); }

void Snapshot::releaseContext() {
  // The GL objects belong to the context: drop them while it is still current.
  dropTarget();
  if (_context) _context->makeCurrent();
  _renderer.reset();
  _context.reset();
}

void Snapshot::dropTarget() {
  if (_target && _targetInOwnContext && _context) _context->makeCurrent();
  _target.reset();
}

bool Snapshot::ownContextCurrent(std::string& error) {
  if (!_context && _contextError.empty()) {
    _context = _makeContext(_contextError);
    if (!_context && _contextError.empty()) _contextError = "the driver gave no reason";
    if (_context) {
      _renderer = std::make_unique<GLES2Renderer>();
      // Without a window it draws only the pictures asked for, screens apart.
      _renderer->setDrawsPicturesOnly(true);
    }
  }
  if (!_context) {
    error = "no off-screen GL context: " + _contextError;
    return false;
  }
  if (!_context->makeCurrent()) {
    error = "the off-screen GL context can no longer be made current";
    return false;
  }
  return true;
}

RenderTexture* Snapshot::prepare(int width, int height, Renderer*& renderer, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "no picture of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels can be drawn";
    return nullptr;
  }
  GLES2Renderer* window = windowRenderer();
  const bool own = window == nullptr;
  // A target made in the other context cannot be drawn into from this one.
  if (_target && _targetInOwnContext != own) dropTarget();
  if (own && !ownContextCurrent(error)) return nullptr;
  renderer = own ? static_cast<Renderer*>(_renderer.get()) : window;
  if (_target && (_target->getWidth() != width || _target->getHeight() != height)) dropTarget();
  if (!_target) {
    if (own) _context->makeCurrent();
    _target = RenderTexture::create(width, height);
    _targetInOwnContext = own;
  }
  if (!_target) {
    error = "no render texture of " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  return _target.get();
}

std::optional<Image> Snapshot::drawNode(Node* node, int width, int height, Color4B clear,
                                        std::string& error) {
  Renderer* renderer = nullptr;
  RenderTexture* target = prepare(width, height, renderer, error);
  if (!target) return std::nullopt;
  target->visit(*renderer, node, clear);
  _lastStats = renderer->lastStats();
  return target->readPixels();
}

std::optional<Image> Snapshot::drawQueue(const RenderQueue& queue, int width, int height,
                                         Color4B clear, std::string& error) {
  Renderer* renderer = nullptr;
  RenderTexture* target = prepare(width, height, renderer, error);
  if (!target) return std::nullopt;
  target->render(*renderer, queue, clear);
  _lastStats = renderer->lastStats();
  return target->readPixels();
}

std::optional<Image> Snapshot::drawScene(Node* scene, Size windowSize, std::string& error) {
  const int width = static_cast<int>(std::lround(windowSize.width));
  const int height = static_cast<int>(std::lround(windowSize.height));
  if (scene) return drawNode(scene, width, height, WindowClear, error);
  return drawQueue(RenderQueue(), width, height, WindowClear, error);
}

}  // namespace eng
