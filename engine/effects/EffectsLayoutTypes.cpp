#include "engine/effects/EffectsLayoutTypes.h"

#include "engine/assets/LayoutReader.h"
#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"

namespace eng {

namespace {

Node* makeParticleSystem(const nlohmann::json& entry) {
  auto file = entry.find("file");
  if (file == entry.end() || !file->is_string()) {
    log("layout ParticleSystem %s has no \"file\" naming its particle file",
        entry.value("name", std::string()).c_str());
    return nullptr;
  }
  return ParticleSystem::create(file->get<std::string>());
}

}  // namespace

void registerEffectsLayoutTypes() { LayoutReader::registerType("ParticleSystem", makeParticleSystem); }

}  // namespace eng
