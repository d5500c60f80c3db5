// The emitter settings of one particle file.
#pragma once

#include <string>
#include <vector>

#include "engine/effects/PlistReader.h"

namespace eng::detail {

struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
  enum class Emitter { Gravity, Radius };
  // Free: particles stay where they were emitted in the world; Relative: they follow the
  // emitter's parent; Grouped: they follow the emitter itself.
  enum class Positions { Free, Relative, Grouped };

  int maxParticles = 0;
  float duration = -1;  // seconds; -1 = endless
  float emissionRate = 0;
  float life = 0, lifeVar = 0;
  float startSize = 0, startSizeVar = 0;
  float endSize = -1, endSizeVar = 0;  // -1 keeps the start size
  ParticleColor startColor, endColor;
  ParticleColor startColorVar{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
  float angle = 0, angleVar = 0;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  float sourceX = 0, sourceY = 0;  // where the file places the emitter in its parent
  float sourceVarX = 0, sourceVarY = 0;
  Emitter emitter = Emitter::Gravity;
  Positions positions = Positions::Free;
  bool additive = false;
  std::string textureName;  // empty: the soft round default

  // Gravity mode.
  float gravityX = 0, gravityY = 0;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;

  // Radius mode.
  float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;

  // Values that are not finite numbers in range keep their defaults, and a pool larger than
  // the limit is cut to it; each such problem is added to `problems` with its line and column.
  static ParticleConfig fromPlist(const PlistDict& dict, std::vector<std::string>* problems = nullptr);
};

}  // namespace eng::detail
