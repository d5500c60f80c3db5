/*
 * Turns skeleton JSON into bones, slots, attachments and animations, and samples their keys at a
 * given time. The readers fill one SkeletonData in turn and resolve names to indices as they go,
 * so each relies on what the earlier ones stored. A problem is thrown as a ParseError and becomes
 * a message with a position in parseSkeletonData(). The sampling functions depend on the reading
 * half for keys in time order.
 */
#include "engine/effects/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/BoundedJson.h"
#include "engine/assets/JsonPosition.h"

namespace eng::detail {

namespace {

using Json = nlohmann::json;

// What is wrong and the value it is wrong in, whose line and column the message starts with.
struct ParseError {
  std::string message;
  // Points into the parsed document, which must outlive the handler that reads it; null stands for
  // the root.
  const Json* where = nullptr;
};

float number(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw ParseError{std::string("\"") + key + "\" is not a number", &*it};
  // The range is checked on the double, before it is narrowed to float.
  if (!limits::isSaneNumber(it->get<double>()))
    throw ParseError{std::string("\"") + key + "\" is out of range", &*it};
  return static_cast<float>(it->get<double>());
}

std::string text(const Json& j, const char* key) {
  auto it = j.find(key);
  // A missing key and an explicit null both read as empty, which for an attachment means showing
  // nothing.
  if (it == j.end() || it->is_null()) return {};
  if (!it->is_string()) throw ParseError{std::string("\"") + key + "\" is not a text", &*it};
  return it->get<std::string>();
}

const Json& member(const Json& j, const char* key, Json::value_t type) {
  // A null value iterates as empty and finds no keys, so a missing section reads as one without
  // entries and nested member() calls need no checks. An explicit null in the file is still
  // refused as the wrong type.
  static const Json Empty;
  auto it = j.find(key);
  if (it == j.end()) return Empty;
  if (it->type() != type)
    throw ParseError{std::string("\"") + key + "\" has the wrong type", &*it};
  return *it;
}

LocalTransform readTransform(const Json& j) {
  return {number(j, "x", 0), number(j, "y", 0), number(j, "rotation", 0), number(j, "scaleX", 1),
          number(j, "scaleY", 1)};
}

void readBones(const Json& root, SkeletonData& data) {
  for (const Json& b : member(root, "bones", Json::value_t::array)) {
    BoneData bone{text(b, "name"), -1, readTransform(b)};
    if (bone.name.empty()) throw ParseError{"a bone has no name", &b};
    std::string parent = text(b, "parent");
    if (!parent.empty()) {
      // The bone itself is not in the list yet, so a parent must come earlier in the file. This
      // rules out cycles and a bone that is its own parent, and lets applyPose() work in one pass.
      bone.parent = data.findBone(parent);
      if (bone.parent < 0)
        throw ParseError{"bone " + bone.name + " names an unknown parent " + parent, &*b.find("parent")};
    }
    data.bones.push_back(std::move(bone));
  }
  // A successful parse therefore has at least one bone, which Skeleton::isLoaded() uses as its
  // sign.
  if (data.bones.empty()) throw ParseError{"no bones", &root};
}

void readSlots(const Json& root, SkeletonData& data) {
  for (const Json& s : member(root, "slots", Json::value_t::array)) {
    // The setup attachment is stored unchecked because the skins are read later; a name that
    // matches none shows nothing.
    SlotData slot{text(s, "name"), data.findBone(text(s, "bone")), text(s, "attachment"), {}};
    if (slot.bone < 0) throw ParseError{"slot " + slot.name + " names an unknown bone", &s};
    data.slots.push_back(std::move(slot));
  }
}

void readSkins(const Json& root, SkeletonData& data) {
  // Only the skin called "default" is read.
  const Json& skin = member(member(root, "skins", Json::value_t::object), "default",
                            Json::value_t::object);
  for (auto slotIt = skin.begin(); slotIt != skin.end(); ++slotIt) {
    int slot = data.findSlot(slotIt.key());
    if (slot < 0) throw ParseError{"the skin names an unknown slot " + slotIt.key(), &*slotIt};
    if (!slotIt->is_object())
      throw ParseError{"the skin's slot " + slotIt.key() + " is not an object", &*slotIt};
    for (auto it = slotIt->begin(); it != slotIt->end(); ++it) {
      std::string region = text(*it, "name");
      // The key is the name that slots and animations use, and the region is what the atlas is
      // asked for. An attachment "arm" with the name "arm2" is shown as "arm" but drawn with the
      // region "arm2"; without a name both are "arm".
      RegionAttachment a{region.empty() ? it.key() : region, readTransform(*it),
                         number(*it, "width", 0), number(*it, "height", 0), -1};
      data.slots[static_cast<std::size_t>(slot)].attachments[it.key()] = std::move(a);
    }
  }
}

template <class Key, class Read>
std::vector<Key> readKeys(const Json& list, float& lastTime, Read read) {
  std::vector<Key> keys;
  for (const Json& k : list) {
    Key key = read(k);
    // Equal times are allowed and make a sudden jump. Falling times are refused because bracket()
    // searches forward.
    if (!keys.empty() && key.time < keys.back().time) throw ParseError{"keys out of time order", &k};
    // Shared by all lists of one animation, so it ends as the latest key time of any of them.
    lastTime = std::max(lastTime, key.time);
    keys.push_back(std::move(key));
  }
  return keys;
}

AnimationData readAnimation(const std::string& name, const Json& a, const SkeletonData& data) {
  AnimationData anim;
  anim.name = name;
  float last = 0;
  const Json& bones = member(a, "bones", Json::value_t::object);
  for (auto it = bones.begin(); it != bones.end(); ++it) {
    BoneTimeline t;
    t.bone = data.findBone(it.key());
    if (t.bone < 0)
      throw ParseError{"animation " + name + " names an unknown bone " + it.key(), &*it};
    // An axis left out of a key takes the neutral value: 0 for an offset, 1 for a scale.
    auto xy = [](float fallback) {
      return [fallback](const Json& k) {
        return Key2{number(k, "time", 0), number(k, "x", fallback), number(k, "y", fallback)};
      };
    };
    t.translate = readKeys<Key2>(member(*it, "translate", Json::value_t::array), last, xy(0));
    t.scale = readKeys<Key2>(member(*it, "scale", Json::value_t::array), last, xy(1));
    t.rotate = readKeys<Key1>(member(*it, "rotate", Json::value_t::array), last, [](const Json& k) {
      return Key1{number(k, "time", 0), number(k, "angle", 0)};
    });
    anim.bones.push_back(std::move(t));
  }
  const Json& slots = member(a, "slots", Json::value_t::object);
  for (auto it = slots.begin(); it != slots.end(); ++it) {
    SlotTimeline t;
    t.slot = data.findSlot(it.key());
    if (t.slot < 0)
      throw ParseError{"animation " + name + " names an unknown slot " + it.key(), &*it};
    const SlotData& slot = data.slots[static_cast<std::size_t>(t.slot)];
    t.attachment = readKeys<AttachmentKey>(
        member(*it, "attachment", Json::value_t::array), last, [&](const Json& k) {
          AttachmentKey key{number(k, "time", 0), text(k, "name")};
          // An empty name is valid and hides the slot; any other must already be in the slot from
          // the skin.
          if (!key.name.empty() && !slot.attachments.count(key.name))
            throw ParseError{"animation " + name + " shows an unknown attachment " + key.name, &k};
          return key;
        });
    anim.slots.push_back(std::move(t));
  }
  // A stated duration can lengthen the animation but not cut off keys: with the last key at 1.2, a
  // duration of 1 gives 1.2 and one of 2 gives 2.
  anim.duration = std::max(last, number(a, "duration", 0));
  return anim;
}

void readAnimations(const Json& root, SkeletonData& data) {
  const Json& anims = member(root, "animations", Json::value_t::object);
  for (auto it = anims.begin(); it != anims.end(); ++it)
    data.animations.push_back(readAnimation(it.key(), *it, data));
}

template <class T>
int indexByName(const std::vector<T>& list, const std::string& name) {
  // With duplicate names the first entry wins.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pair of keys around `time` and how far between them it lies.
template <class Key>
std::size_t bracket(const std::vector<Key>& keys, float time, float& t) {
  // The list must not be empty; both sampleKeys() functions check that first. Times up to the
  // first key give index 0 with t 0, which holds the first value.
  t = 0;
  if (time <= keys.front().time) return 0;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (time < keys[i].time) {
      // For keys at 0, 1 and 3, time 2 returns index 1 with t 0.5. The divisor is above 0 even
      // with equal key times, because the earlier key is at or before the time and the later one
      // after it.
      t = (time - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
      return i - 1;
    }
  return keys.size() - 1;
}

}  // namespace

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
  int i = indexByName(animations, name);
  return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

int SkeletonData::findBone(const std::string& name) const { return indexByName(bones, name); }

int SkeletonData::findSlot(const std::string& name) const { return indexByName(slots, name); }

std::optional<SkeletonData> parseSkeletonData(const std::string& json, std::string& error) {
  std::optional<Json> parsed = parseBoundedJson(json, error);
  if (!parsed) return std::nullopt;
  const Json& root = *parsed;
  if (!root.is_object()) {
    error = "line 1, column 1: not a JSON object";
    return std::nullopt;
  }
  SkeletonData data;
  try {
    // The order matters: slots look up bones, skins look up slots, and animations look up bones,
    // slots and the slots' attachments.
    readBones(root, data);
    readSlots(root, data);
    readSkins(root, data);
    readAnimations(root, data);
  } catch (const ParseError& e) {
    error = jsonValueAt(json, root, e.where ? *e.where : root) + ": " + e.message;
    return std::nullopt;
  } catch (const std::exception& e) {
    // A value of a type the reader did not ask for, or no memory for what the file asks for.
    error = "line 1, column 1: " + std::string(e.what());
    return std::nullopt;
  }
  return data;
}

float sampleKeys(const std::vector<Key1>& keys, float time, float fallback) {
  if (keys.empty()) return fallback;
  float t = 0;
  std::size_t i = bracket(keys, time, t);
  // From the last key on, its value is held. Between keys the blend is linear: from 10 to 30 with
  // t 0.25 gives 15.
  if (i + 1 >= keys.size()) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * t;
}

void sampleKeys(const std::vector<Key2>& keys, float time, float& x, float& y) {
  // x and y stay as the caller set them, so their starting values serve as the fallback.
  if (keys.empty()) return;
  float t = 0;
  std::size_t i = bracket(keys, time, t);
  if (i + 1 >= keys.size()) {
    x = keys[i].x;
    y = keys[i].y;
    return;
  }
  x = keys[i].x + (keys[i + 1].x - keys[i].x) * t;
  y = keys[i].y + (keys[i + 1].y - keys[i].y) * t;
}

}  // namespace eng::detail
