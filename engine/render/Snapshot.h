// Pictures of what the scene graph shows, drawn off screen: the photo of the game, pictures
// made from sprites, a headless play script's shots. Callers name no GL: where the window has a
// GL context its renderer draws (that context is current whenever the game runs); otherwise the
// snapshot makes a context and a renderer of its own at the first picture and keeps them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class GLES2Renderer;
class Node;
class OffscreenContext;
class RenderTexture;
class Renderer;

class Snapshot {
 public:
  // Makes the context of a snapshot without a window: nullptr, with the reason, when none can
  // be made. The default one asks EGL for an off-screen GLES 2 context.
  using ContextMaker = std::function<std::unique_ptr<OffscreenContext>(std::string& error)>;

  // The one the game uses; lives to the end of the process, as its GL objects do.
  static Snapshot& shared();

  explicit Snapshot(ContextMaker makeContext = {});
  ~Snapshot();
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  // Draws `node` and its subtree as the director would (root at the origin) into a picture of
  // width x height pixels cleared to `clear`, top row first. nullopt, with the reason in `error`,
  // for an empty size or when no GL context can be had; never a crash.
  std::optional<Image> drawNode(Node* node, int width, int height, Color4B clear,
                                std::string& error);
  // The same for a render queue the caller has built (several subtrees, some nodes hidden).
  std::optional<Image> drawQueue(const RenderQueue& queue, int width, int height, Color4B clear,
                                 std::string& error);
  // `scene` (the running one, say; null draws nothing) as a window of `windowSize` points shows
  // it, over the window's black.
  std::optional<Image> drawScene(Node* scene, Size windowSize, std::string& error);
  // The GPU figures of the last picture drawn; all 0 before the first.
  const RenderStats& lastStats() const { return _lastStats; }

  // Lets go of the context of its own, its renderer and its target while the driver is still
  // whole, so that the driver's worker threads end: a program about to exit calls it (the leak
  // checker then stops no thread of the driver). The next picture makes a context again.
  void releaseContext();

 private:
  // The renderer to draw with, its context current, and a target of that size; null, with the
  // reason, when there is none.
  RenderTexture* prepare(int width, int height, Renderer*& renderer, std::string& error);
  bool ownContextCurrent(std::string& error);
  void dropTarget();

  ContextMaker _makeContext;
  std::unique_ptr<OffscreenContext> _context;
  std::unique_ptr<GLES2Renderer> _renderer;
  // Why the context could not be made: EGL is not asked twice.
  std::string _contextError;
  // Kept between pictures of one size, so a script taking many shots makes one target.
  RefPtr<RenderTexture> _target;
  bool _targetInOwnContext = false;
  RenderStats _lastStats;
};

}  // namespace eng
