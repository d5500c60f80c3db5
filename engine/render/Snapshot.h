// Pictures of what the scene graph shows, drawn off screen: the photo of the game, pictures
// made from sprites, a headless play script's shots. Callers name no GL: where the window has a
// GL renderer it draws (its context is current whenever the game runs); without one the
// software renderer draws into memory, and no GL driver is ever started for a picture.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class Node;
class RenderTexture;
class SoftwareRenderer;

class Snapshot {
 public:
  // The one the game uses; lives to the end of the process.
  static Snapshot& shared();

  Snapshot();
  ~Snapshot();
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  // Draws `node` and its subtree as the director would (root at the origin) into a picture of
  // width x height pixels cleared to `clear`, top row first. nullopt, with the reason in `error`,
  // for an empty size or a picture that cannot be drawn (too large, no memory); never a crash.
  std::optional<Image> drawNode(Node* node, int width, int height, Color4B clear,
                                std::string& error);
  // The same for a render queue the caller has built (several subtrees, some nodes hidden).
  std::optional<Image> drawQueue(const RenderQueue& queue, int width, int height, Color4B clear,
                                 std::string& error);
  // `scene` (the running one, say; null draws nothing) as a window of `windowSize` points shows
  // it, over the window's black.
  std::optional<Image> drawScene(Node* scene, Size windowSize, std::string& error);
  // The renderer's figures of the last picture drawn; all 0 before the first.
  const RenderStats& lastStats() const { return _lastStats; }

  // Lets go of what is kept between pictures (the render target, the software renderer's
  // memory); the next picture makes them again.
  void release();

 private:
  // The window renderer's target of that size; null, with the reason, when none can be made.
  RenderTexture* windowTarget(int width, int height, std::string& error);

  std::unique_ptr<SoftwareRenderer> _software;
  // Kept between pictures of one size, so a script taking many shots makes one target.
  RefPtr<RenderTexture> _target;
  RenderQueue _queue;
  RenderStats _lastStats;
};

}  // namespace eng
