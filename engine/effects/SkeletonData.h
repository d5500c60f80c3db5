// A skeleton file in memory: bones, slots with their region attachments, and animations.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::detail {

// Local transform of a bone or an attachment: y up, rotation counter-clockwise in degrees.
struct LocalTransform {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct BoneData {
  std::string name;
  int parent = -1;  // always an earlier bone
  LocalTransform setup;
};

struct RegionAttachment {
  std::string region;  // name in the atlas
  LocalTransform local;
  float width = 0, height = 0;
  int texture = -1;  // filled by the skeleton once the atlas is known
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string setupAttachment;  // empty: nothing shown
  std::unordered_map<std::string, RegionAttachment> attachments;
};

struct Key1 {
  float time = 0, value = 0;
};
struct Key2 {
  float time = 0, x = 0, y = 0;
};
struct AttachmentKey {
  float time = 0;
  std::string name;  // empty: hide the slot
};

struct BoneTimeline {
  int bone = 0;
  std::vector<Key2> translate;  // added to the setup position
  std::vector<Key1> rotate;     // added to the setup rotation
  std::vector<Key2> scale;      // multiplies the setup scale
};

struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
};

struct AnimationData {
  std::string name;
  float duration = 0;  // seconds: the later of the last key and an explicit "duration"
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

struct SkeletonData {
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in drawing order
  std::vector<AnimationData> animations;

  const AnimationData* findAnimation(const std::string& name) const;
  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
};

// Reads our subset of the common skeleton JSON; nullopt with `error` on any fault.
std::optional<SkeletonData> parseSkeletonData(const std::string& json, std::string& error);

// Value of a keyed channel at `time`: linear between keys, held before the first and after the last.
float sampleKeys(const std::vector<Key1>& keys, float time, float fallback);
void sampleKeys(const std::vector<Key2>& keys, float time, float& x, float& y);

}  // namespace eng::detail
