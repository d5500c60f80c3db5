// A skeleton animation node: bones posed by named animations on track 0, drawn as pictures.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/effects/AnimationState.h"
#include "engine/effects/SkeletonData.h"
#include "engine/scene/Node.h"

namespace eng {

class Skeleton : public Node {
 public:
  // Never null: a missing or broken file logs one line and gives an empty skeleton.
  // `scale` multiplies every length of the file.
  static Skeleton* createWithFile(const std::string& jsonName, const std::string& atlasName,
                                  float scale = 1.0f);

  using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
  using NamedCompleteListener = std::function<void(const std::string& animation, int loopCount)>;

  // Plays the animation at once, dropping the queue. An unknown name logs one line and changes
  // nothing. Only track 0 exists.
  bool setAnimation(int trackIndex, const std::string& name, bool loop);
  // Queues the animation after the current one (see AnimationState::add).
  bool addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
  // Called at the end of every loop of every animation, after the pose of that frame is set.
  void setCompleteListener(CompleteListener listener) { _onComplete = std::move(listener); }
  void setAnimationCompleteListener(NamedCompleteListener listener) {
    _onNamedComplete = std::move(listener);
  }
  // Null when the skeleton has no animation of that name.
  const detail::AnimationData* findAnimation(const std::string& name) const;
  // Name of the animation playing or waiting on track 0; empty when idle.
  std::string getCurrentAnimationName() const;
  float getSkeletonScale() const { return _scale; }
  bool isLoaded() const { return !_data.bones.empty(); }

  // Per-frame updates run while the node is on stage, also after it is re-added.
  void onEnter() override;
  void onExit() override;
  // Advances the animation and poses the bones; a zero step only poses.
  void update(float dt) override;
  // Rectangle around the shown pictures in the current pose, in the parent's space.
  Rect getBoundingBox() const;
  // The same rectangle in the node's own space.
  Rect getLocalBoundingBox() const;
  void draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity, Color3B color) override;

 protected:
  Skeleton() = default;
  bool initWithFile(const std::string& jsonName, const std::string& atlasName, float scale);

 private:
  bool load(const std::string& jsonName, const std::string& atlasName);
  const detail::AnimationData* animationFor(int trackIndex, const std::string& name) const;
  void applyPose();
  // Corners bl, br, tl, tr of a slot's picture in the node's space.
  void attachmentCorners(std::size_t slot, Vec2 (&out)[4]) const;

  std::string _file;
  float _scale = 1;
  detail::SkeletonData _data;
  detail::AnimationState _state;
  std::vector<RefPtr<Texture>> _textures;
  std::vector<Affine> _boneWorld;  // bone to node space
  std::vector<const detail::RegionAttachment*> _shown;  // per slot; null = nothing
  std::vector<detail::AnimationState::Completion> _completions;
  CompleteListener _onComplete;
  NamedCompleteListener _onNamedComplete;
};

}  // namespace eng
