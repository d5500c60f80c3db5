/*
 * Loads a skeleton and its atlas, poses the bones from the current animation and queues one
 * textured quad per shown picture. Parsed files are shared through caches, but each node copies
 * the skeleton data and fills in its own texture numbers. A frame runs in a fixed order: the
 * animation state advances, applyPose() rebuilds the bone transforms and the shown attachments,
 * and then the listeners are called. Drawing and the bounding boxes only read what the last
 * applyPose() left behind.
 */
#include "engine/effects/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/ParsedFileCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/effects/SkeletonAtlas.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

namespace {

// Skeleton files turn counter-clockwise with y up.
Affine localAffine(const detail::LocalTransform& t) {
  // Scale acts first, then rotation, then the offset: with rotation 90 and scaleX 2, the point (1,
  // 0) goes to (0, 2) and then moves by x and y.
  const float r = t.rotation * DegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs * t.scaleX, sn * t.scaleX, -sn * t.scaleY, cs * t.scaleY, t.x, t.y};
}

// Skeletons and atlases are small; a pack far larger than the game's own starts over.
constexpr std::size_t SkeletonCacheBytes = 8u << 20;

// The parsed file with that bare name, kept for the run; null with `error` empty when the file
// is missing, null with the parser's message when it does not parse.
template <class T, class Parse>
std::shared_ptr<const T> parsedFile(ParsedFileCache<T>& cache, const std::string& name,
                                    std::string& error, Parse parse) {
  // The text is read on every call because the cache lookup takes it along with the name; a hit
  // saves only the parsing.
  std::optional<std::string> text = AssetIndex::getInstance().readText(name);
  if (!text) return nullptr;
  if (std::shared_ptr<const T> kept = cache.find(name, *text)) return kept;
  std::optional<T> parsed = parse(*text, error);
  // A failed parse is not cached, so the next request parses again and gets its message again.
  if (!parsed) return nullptr;
  auto shared = std::make_shared<const T>(std::move(*parsed));
  cache.put(name, *text, shared);
  return shared;
}

std::shared_ptr<const detail::SkeletonData> parsedData(const std::string& name, std::string& error) {
  static ParsedFileCache<detail::SkeletonData> cache(SkeletonCacheBytes);
  return parsedFile(cache, name, error, detail::parseSkeletonData);
}

std::shared_ptr<const detail::SkeletonAtlas> parsedAtlas(const std::string& name, std::string& error) {
  static ParsedFileCache<detail::SkeletonAtlas> cache(SkeletonCacheBytes);
  return parsedFile(cache, name, error, detail::parseSkeletonAtlas);
}

// An empty name is the way to show nothing. A name the slot does not have also gives null, so
// callers need no separate check.
const detail::RegionAttachment* attachmentNamed(const detail::SlotData& slot,
                                                const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = slot.attachments.find(name);
  return it == slot.attachments.end() ? nullptr : &it->second;
}

}  // namespace

Skeleton* Skeleton::createWithFile(const std::string& jsonName, const std::string& atlasName,
                                   float scale) {
  auto* s = new Skeleton();
  // The result is not needed here: after a failed load the node has no bones, and posing, drawing
  // and measuring it do nothing.
  s->initWithFile(jsonName, atlasName, scale);
  s->autorelease();
  return s;
}

bool Skeleton::initWithFile(const std::string& jsonName, const std::string& atlasName,
                            float scale) {
  Node::init();
  _file = jsonName;
  _scale = scale;
  const bool ok = load(jsonName, atlasName);
  // Both lists take their sizes from the loaded data, so this must follow load() and come before
  // applyPose(), which writes to them by index.
  _boneWorld.resize(_data.bones.size());
  _shown.resize(_data.slots.size());
  applyPose();
  return ok;
}

bool Skeleton::load(const std::string& jsonName, const std::string& atlasName) {
  std::string error;
  std::shared_ptr<const detail::SkeletonData> data = parsedData(jsonName, error);
  if (!data) {
    if (error.empty())
      log("skeleton file %s is missing", jsonName.c_str());
    else
      log("skeleton file %s does not parse: %s", jsonName.c_str(), error.c_str());
    return false;
  }
  // _shown keeps pointers into this copy and _state is handed pointers to its animations, so it
  // must not be replaced once either is in use.
  _data = *data;  // each skeleton binds the attachments to its own textures

  // parsedFile() reports a missing file by leaving the error empty, so nothing may remain from the
  // first call.
  error.clear();
  std::shared_ptr<const detail::SkeletonAtlas> atlas = parsedAtlas(atlasName, error);
  if (!atlas) {
    if (error.empty())
      log("skeleton atlas %s is missing", atlasName.c_str());
    else
      log("skeleton atlas %s does not parse: %s", atlasName.c_str(), error.c_str());
    // Without an atlas the skeleton still loads and animates. Its attachments keep texture -1,
    // which draw() skips, though they still count for the bounding box.
    return true;
  }

  std::unordered_map<std::string, int> byPicture;
  for (detail::SlotData& slot : _data.slots)
    for (auto& [name, attachment] : slot.attachments) {
      auto region = atlas->find(attachment.region);
      if (region == atlas->end()) {
        log("skeleton atlas %s has no region %s", atlasName.c_str(), attachment.region.c_str());
        continue;
      }
      // Regions that use the same picture share one texture entry. Regions with pictures p, q, p
      // get the numbers 0, 1, 0, since the size offered as the new number is ignored when the
      // picture is already known.
      auto [it, added] = byPicture.emplace(region->second, static_cast<int>(_textures.size()));
      if (added) _textures.emplace_back(TextureCache::getInstance().addImage(region->second));
      attachment.texture = it->second;
    }
  return true;
}

const detail::AnimationData* Skeleton::findAnimation(const std::string& name) const {
  return _data.findAnimation(name);
}

// The common gate of setAnimation() and addAnimation(): null means the reason has been logged and
// the caller must leave the state alone.
const detail::AnimationData* Skeleton::animationFor(int trackIndex, const std::string& name) const {
  if (trackIndex != 0) {
    log("skeleton %s plays on track 0 only, not on track %d", _file.c_str(), trackIndex);
    return nullptr;
  }
  const detail::AnimationData* anim = _data.findAnimation(name);
  if (!anim) log("skeleton %s has no animation %s", _file.c_str(), name.c_str());
  return anim;
}

bool Skeleton::setAnimation(int trackIndex, const std::string& name, bool loop) {
  const detail::AnimationData* anim = animationFor(trackIndex, name);
  if (!anim) return false;
  _state.set(anim, loop);
  // Posing right away makes the new animation visible in the next draw or bounding box, without
  // waiting for an update.
  applyPose();
  return true;
}

bool Skeleton::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
  const detail::AnimationData* anim = animationFor(trackIndex, name);
  if (!anim) return false;
  _state.add(anim, loop, delay);
  applyPose();
  return true;
}

std::string Skeleton::getCurrentAnimationName() const {
  return _state.current() ? _state.current()->name : std::string();
}

void Skeleton::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void Skeleton::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void Skeleton::update(float dt) {
  // This list holds the completions of one step only; without the clear, old ones would be
  // announced again.
  _completions.clear();
  _state.update(dt, _completions);
  applyPose();
  // A listener may set animations or remove this node; the list is read afresh each step.
  for (std::size_t i = 0; i < _completions.size(); ++i) {
    // A copy, because a listener that calls update() clears and refills the list, and a reference
    // into it could dangle.
    const detail::AnimationState::Completion c = _completions[i];
    if (_onComplete) _onComplete(0, c.loopCount);
    if (_onNamedComplete) _onNamedComplete(c.animation->name, c.loopCount);
  }
}

void Skeleton::applyPose() {
  if (_data.bones.empty()) return;
  const detail::AnimationData* anim = _state.poseAnimation();
  const float time = _state.poseTime();

  // Bones come parent first, so one pass poses the whole tree.
  const Affine root{_scale, 0, 0, _scale, 0, 0};
  for (std::size_t i = 0; i < _data.bones.size(); ++i) {
    const detail::BoneData& bone = _data.bones[i];
    // Keys are relative to the setup pose: offsets and angles are added and scales multiplied.
    // Setup x 10 with key x 5 gives 15, and setup scaleX 2 with key 1.5 gives 3. The starting
    // values 0 and 1 leave the setup unchanged where a list has no keys.
    detail::LocalTransform local = bone.setup;
    if (anim)
      for (const detail::BoneTimeline& t : anim->bones) {
        if (static_cast<std::size_t>(t.bone) != i) continue;
        float dx = 0, dy = 0, sx = 1, sy = 1;
        detail::sampleKeys(t.translate, time, dx, dy);
        detail::sampleKeys(t.scale, time, sx, sy);
        local.x += dx;
        local.y += dy;
        local.scaleX *= sx;
        local.scaleY *= sy;
        local.rotation += detail::sampleKeys(t.rotate, time, 0);
      }
    // The parent's entry already belongs to this pass, since readBones() accepts only parents
    // listed earlier. Bones without a parent hang from the root, which brings the skeleton's scale
    // into the whole tree.
    const Affine& parent = bone.parent < 0 ? root : _boneWorld[static_cast<std::size_t>(bone.parent)];
    _boneWorld[i] = parent * localAffine(local);
  }

  // Every slot first returns to its setup picture, so a change made by one animation does not
  // linger in the next.
  for (std::size_t i = 0; i < _data.slots.size(); ++i)
    _shown[i] = attachmentNamed(_data.slots[i], _data.slots[i].setupAttachment);
  if (!anim) return;
  for (const detail::SlotTimeline& t : anim->slots) {
    // The last key at or before the time wins, without blending. With "a" at 0.5 and an empty name
    // at 1, time 0.2 keeps the setup picture, 0.7 shows "a" and 1 hides the slot.
    const detail::AttachmentKey* last = nullptr;
    for (const detail::AttachmentKey& k : t.attachment)
      if (k.time <= time) last = &k;
    if (last) {
      const auto slot = static_cast<std::size_t>(t.slot);
      _shown[slot] = attachmentNamed(_data.slots[slot], last->name);
    }
  }
}

// The slot must be showing something, as _shown is dereferenced unchecked; both callers test it
// first. The picture is centred on its own transform, which is relative to the slot's bone.
void Skeleton::attachmentCorners(std::size_t slot, Vec2 (&out)[4]) const {
  const detail::RegionAttachment& a = *_shown[slot];
  const Affine m = _boneWorld[static_cast<std::size_t>(_data.slots[slot].bone)] * localAffine(a.local);
  const float hw = a.width * 0.5f, hh = a.height * 0.5f;
  out[0] = m.apply({-hw, -hh});
  out[1] = m.apply({hw, -hh});
  out[2] = m.apply({-hw, hh});
  out[3] = m.apply({hw, hh});
}

Rect Skeleton::getLocalBoundingBox() const {
  bool any = false;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t i = 0; i < _shown.size(); ++i) {
    if (!_shown[i]) continue;
    Vec2 corners[4];
    attachmentCorners(i, corners);
    for (const Vec2& p : corners) {
      // The first corner sets all four bounds; starting from 0 would pull the origin into the
      // rectangle. With nothing shown the result is an empty rectangle at the origin.
      minX = any ? std::min(minX, p.x) : p.x;
      minY = any ? std::min(minY, p.y) : p.y;
      maxX = any ? std::max(maxX, p.x) : p.x;
      maxY = any ? std::max(maxY, p.y) : p.y;
      any = true;
    }
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Skeleton::getBoundingBox() const {
  return getNodeToParentTransform().applyRect(getLocalBoundingBox());
}

void Skeleton::draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity, Color3B color) {
  // The colour is multiplied by the opacity beforehand: 200 at opacity 128 becomes 100.
  const uint8_t r = static_cast<uint8_t>(color.r * opacity / 255);
  const uint8_t g = static_cast<uint8_t>(color.g * opacity / 255);
  const uint8_t b = static_cast<uint8_t>(color.b * opacity / 255);
  // In the corner order bl, br, tl, tr; v is 1 at the bottom because the picture's rows run
  // downwards while the node's y runs up.
  constexpr float Uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  for (std::size_t i = 0; i < _shown.size(); ++i) {
    // A negative texture means that no picture was bound, for want of the atlas or of the region
    // in it.
    if (!_shown[i] || _shown[i]->texture < 0) continue;
    Vec2 corners[4];
    attachmentCorners(i, corners);
    Vertex v[4];
    for (int k = 0; k < 4; ++k) {
      const Vec2 w = nodeToWorld.apply(corners[k]);
      v[k] = {w.x, w.y, Uv[k][0], Uv[k][1], r, g, b, opacity};
    }
    queue.addQuad(_textures[static_cast<std::size_t>(_shown[i]->texture)].get(), v);
  }
}

}  // namespace eng
