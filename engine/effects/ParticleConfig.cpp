/*
 * Converts a parsed plist dictionary into typed emitter settings. Tables pair each key with a
 * pointer to the member it fills, and fromPlist walks them, asking the Numbers helper for each
 * value, so a setting whose key is absent or unusable keeps the default from the struct. Counts,
 * modes, blending and the texture name need their own rules and are handled after the tables. The
 * last steps derive an emission rate where none was given and bound the lifespan.
 */
#include "engine/effects/ParticleConfig.h"

#include <cmath>
#include <optional>

#include "engine/assets/AssetLimits.h"

namespace eng::detail {

namespace {

struct FloatKey {
  const char* key;
  float ParticleConfig::*field;
};

// A plain float setting needs just a member in ParticleConfig and a row here. The value is stored
// exactly as the file gives it, with angles still in degrees.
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

// Each prefix is joined with each name in Channels, so "startColorVariance" and "Red" read the key
// "startColorVarianceRed".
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

// The key's number when it is a finite number in range; anything else is reported and left out.
class Numbers {
 public:
  // Keeps a reference to the dictionary, which must therefore outlive this object. A null problems
  // list turns reporting off without changing which values are accepted.
  Numbers(const PlistDict& dict, std::vector<std::string>* problems)
      : _dict(dict), _problems(problems) {}

  // Returns a pointer into the dictionary, or null when the caller should keep its default.
  const PlistValue* find(const std::string& key, double highest = limits::MaxMagnitude) const {
    auto it = _dict.find(key);
    // An absent key or a text value is not a problem: it returns before anything is reported.
    if (it == _dict.end() || !it->second.isNumber) return nullptr;
    const PlistValue& v = it->second;
    if (limits::isSaneNumber(v.number) && v.number <= highest) return &v;
    if (_problems) {
      const std::string what = std::isnan(v.number)
                                   ? "\"" + key + "\" is not a number"
                                   : "\"" + key + "\" = " + std::to_string(v.number) +
                                         " is out of range";
      _problems->push_back("line " + std::to_string(v.line) + ", column " +
                           std::to_string(v.column) + ": " + what + "; " +
                           (v.number > highest && std::isfinite(v.number) ? "cut to the limit"
                                                                          : "left at its default"));
    }
    return nullptr;
  }
  // For counts: out of range above is cut to `highest`.
  std::optional<double> count(const std::string& key, double highest) const {
    // Checked here as well as in find(), because a null from find() does not tell an absent key
    // from a number that is too large.
    auto it = _dict.find(key);
    if (it == _dict.end() || !it->second.isNumber) return std::nullopt;
    if (const PlistValue* v = find(key, highest)) return v->number;
    // With a highest of 500, a value of 800 is reported by find() and comes back as 500. NaN and
    // the infinities give nullopt, so the caller keeps its default. Negative numbers in range are
    // returned unchanged.
    return std::isfinite(it->second.number) && it->second.number > highest
               ? std::optional<double>(highest)
               : std::nullopt;
  }

 private:
  const PlistDict& _dict;
  std::vector<std::string>* _problems;
};

constexpr int GlOne = 1;

}  // namespace

// Cannot fail: an empty dictionary yields the default settings, and bad values only add to the
// problems list.
ParticleConfig ParticleConfig::fromPlist(const PlistDict& dict, std::vector<std::string>* problems) {
  ParticleConfig c;
  const Numbers numbers(dict, problems);
  for (const FloatKey& k : FloatKeys)
    if (const PlistValue* v = numbers.find(k.key)) c.*k.field = static_cast<float>(v->number);
  for (const ColorKey& k : ColorKeys)
    for (const ChannelKey& ch : Channels)
      if (const PlistValue* v = numbers.find(std::string(k.prefix) + ch.name))
        (c.*k.field).*ch.channel = static_cast<float>(v->number);
  // The fraction is dropped, so 99.9 becomes 99. Zero or less gives an empty pool, which
  // ParticleSystem treats as inactive.
  if (std::optional<double> n = numbers.count("maxParticles", limits::MaxParticles))
    c.maxParticles = *n > 0 ? static_cast<int>(*n) : 0;
  // Exactly 1 selects radius mode; other numbers fall back to gravity mode.
  if (const PlistValue* v = numbers.find("emitterType"))
    c.emitter = v->number == 1 ? Emitter::Radius : Emitter::Gravity;
  // Numbers other than 1 and 2 mean Free, which is also the default.
  if (const PlistValue* v = numbers.find("positionType"))
    c.positions = v->number == 1 ? Positions::Relative
                  : v->number == 2 ? Positions::Grouped
                                   : Positions::Free;
  // The destination factor alone decides between additive and normal blending; the source factor
  // is not consulted.
  if (const PlistValue* v = numbers.find("blendFuncDestination"))
    c.additive = static_cast<int>(v->number) == GlOne;
  // An empty name is kept as it is and makes ParticleSystem use the default dot.
  if (auto it = dict.find("textureFileName"); it != dict.end()) c.textureName = it->second.text;
  // Files written without a rate keep the pool full: one particle replaced per lifespan slot.
  if (c.emissionRate <= 0 && c.life > 0) c.emissionRate = static_cast<float>(c.maxParticles) / c.life;
  // A lifespan of zero or less derives no rate above, so a file that also lacks a rate emits
  // nothing.
  if (c.life < 0) c.life = 0;
  return c;
}

}  // namespace eng::detail
