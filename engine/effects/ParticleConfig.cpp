#include "engine/effects/ParticleConfig.h"

namespace eng::detail {

namespace {

struct FloatKey {
  const char* key;
  float ParticleConfig::*field;
};

constexpr FloatKey FloatKeys[] = {
    {"duration", &ParticleConfig::duration},
    {"emissionRate", &ParticleConfig::emissionRate},
    {"particleLifespan", &ParticleConfig::life},
    {"particleLifespanVariance", &ParticleConfig::lifeVar},
    {"startParticleSize", &ParticleConfig::startSize},
    {"startParticleSizeVariance", &ParticleConfig::startSizeVar},
    {"finishParticleSize", &ParticleConfig::endSize},
    {"finishParticleSizeVariance", &ParticleConfig::endSizeVar},
    {"angle", &ParticleConfig::angle},
    {"angleVariance", &ParticleConfig::angleVar},
    {"rotationStart", &ParticleConfig::startSpin},
    {"rotationStartVariance", &ParticleConfig::startSpinVar},
    {"rotationEnd", &ParticleConfig::endSpin},
    {"rotationEndVariance", &ParticleConfig::endSpinVar},
    {"sourcePositionx", &ParticleConfig::sourceX},
    {"sourcePositiony", &ParticleConfig::sourceY},
    {"sourcePositionVariancex", &ParticleConfig::sourceVarX},
    {"sourcePositionVariancey", &ParticleConfig::sourceVarY},
    {"gravityx", &ParticleConfig::gravityX},
    {"gravityy", &ParticleConfig::gravityY},
    {"speed", &ParticleConfig::speed},
    {"speedVariance", &ParticleConfig::speedVar},
    {"radialAcceleration", &ParticleConfig::radialAccel},
    {"radialAccelVariance", &ParticleConfig::radialAccelVar},
    {"tangentialAcceleration", &ParticleConfig::tangentialAccel},
    {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVar},
    {"maxRadius", &ParticleConfig::maxRadius},
    {"maxRadiusVariance", &ParticleConfig::maxRadiusVar},
    {"minRadius", &ParticleConfig::minRadius},
    {"minRadiusVariance", &ParticleConfig::minRadiusVar},
    {"rotatePerSecond", &ParticleConfig::rotatePerSecond},
    {"rotatePerSecondVariance", &ParticleConfig::rotatePerSecondVar},
};

struct ColorKey {
  const char* prefix;
  ParticleColor ParticleConfig::*field;
};

constexpr ColorKey ColorKeys[] = {
    {"startColor", &ParticleConfig::startColor},
    {"startColorVariance", &ParticleConfig::startColorVar},
    {"finishColor", &ParticleConfig::endColor},
    {"finishColorVariance", &ParticleConfig::endColorVar},
};

struct ChannelKey {
  const char* name;
  float ParticleColor::*channel;
};

constexpr ChannelKey Channels[] = {
    {"Red", &ParticleColor::r},
    {"Green", &ParticleColor::g},
    {"Blue", &ParticleColor::b},
    {"Alpha", &ParticleColor::a},
};

const PlistValue* findNumber(const PlistDict& dict, const std::string& key) {
  auto it = dict.find(key);
  return it != dict.end() && it->second.isNumber ? &it->second : nullptr;
}

constexpr int GlOne = 1;

}  // namespace

ParticleConfig ParticleConfig::fromPlist(const PlistDict& dict) {
  ParticleConfig c;
  for (const FloatKey& k : FloatKeys)
    if (const PlistValue* v = findNumber(dict, k.key)) c.*k.field = static_cast<float>(v->number);
  for (const ColorKey& k : ColorKeys)
    for (const ChannelKey& ch : Channels)
      if (const PlistValue* v = findNumber(dict, std::string(k.prefix) + ch.name))
        (c.*k.field).*ch.channel = static_cast<float>(v->number);
  if (const PlistValue* v = findNumber(dict, "maxParticles"))
    c.maxParticles = v->number > 0 ? static_cast<int>(v->number) : 0;
  if (const PlistValue* v = findNumber(dict, "emitterType"))
    c.emitter = v->number == 1 ? Emitter::Radius : Emitter::Gravity;
  if (const PlistValue* v = findNumber(dict, "positionType"))
    c.positions = v->number == 1 ? Positions::Relative
                  : v->number == 2 ? Positions::Grouped
                                   : Positions::Free;
  if (const PlistValue* v = findNumber(dict, "blendFuncDestination"))
    c.additive = static_cast<int>(v->number) == GlOne;
  if (auto it = dict.find("textureFileName"); it != dict.end()) c.textureName = it->second.text;
  // Files written without a rate keep the pool full: one particle replaced per lifespan slot.
  if (c.emissionRate <= 0 && c.life > 0) c.emissionRate = static_cast<float>(c.maxParticles) / c.life;
  if (c.life < 0) c.life = 0;
  return c;
}

}  // namespace eng::detail
