/*
 * Turns JSON layout entries into effect nodes. Registration hands LayoutReader one factory per
 * type name, and each factory pulls its fields from the entry it is given and returns the new
 * node, or null when the entry names no file. An optional field of the wrong JSON type is treated
 * as if it were absent.
 */
#include "engine/effects/EffectsLayoutTypes.h"

#include <string>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/LayoutReader.h"
#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/Skeleton.h"

namespace eng {

namespace {

// The named text field, or empty (with a log line naming the layout node) when it is absent.
std::string requiredFile(const nlohmann::json& entry, const char* type) {
  auto file = entry.find("file");
  // A "file" that is not text counts as absent and is logged; an empty string passes without a log
  // line, and the factories then return null for it.
  if (file != entry.end() && file->is_string()) return file->get<std::string>();
  auto name = entry.find("name");
  log("layout %s %s has no \"file\" naming what it shows", type,
      name != entry.end() && name->is_string() ? name->get<std::string>().c_str() : "(unnamed)");
  return {};
}

Node* makeParticleSystem(const nlohmann::json& entry) {
  std::string file = requiredFile(entry, "ParticleSystem");
  return file.empty() ? nullptr : ParticleSystem::create(file);
}

Node* makeSkeleton(const nlohmann::json& entry) {
  std::string file = requiredFile(entry, "Skeleton");
  if (file.empty()) return nullptr;
  auto atlas = entry.find("atlas");
  // Without an "atlas", "hero.json" gives "hero.atlas"; a name with no dot is kept whole, so
  // "hero" gives the same.
  std::string atlasName = atlas != entry.end() && atlas->is_string()
                              ? atlas->get<std::string>()
                              : file.substr(0, file.rfind('.')) + ".atlas";
  // "scale" is the node's own, applied by the reader; this one scales the file's lengths.
  auto fileScale = entry.find("skeletonScale");
  // The order matters: the iterator may be read only once it is known not to be end().
  const bool scaled = fileScale != entry.end() && fileScale->is_number() &&
                      limits::isSaneNumber(fileScale->get<double>());
  Skeleton* s = Skeleton::createWithFile(
      file, atlasName, scaled ? static_cast<float>(fileScale->get<double>()) : 1.0f);
  auto animation = entry.find("animation");
  if (animation != entry.end() && animation->is_string())
    s->setAnimation(0, animation->get<std::string>(), true);
  return s;
}

}  // namespace

void registerEffectsLayoutTypes() {
  LayoutReader::registerType("ParticleSystem", makeParticleSystem);
  LayoutReader::registerType("Skeleton", makeSkeleton);
}

}  // namespace eng
