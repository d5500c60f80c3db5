#include "engine/effects/DefaultParticleTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.h"

namespace eng::detail {

namespace {

constexpr int DotSize = 32;
constexpr const char* DotName = "particle_default_dot";

Image makeDot() {
  Image img(DotSize, DotSize);
  const float centre = (DotSize - 1) * 0.5f;
  for (int y = 0; y < DotSize; ++y)
    for (int x = 0; x < DotSize; ++x) {
      float d = std::hypot(x - centre, y - centre) / (DotSize * 0.5f);
      // A bright core that fades smoothly to nothing at the rim, so additive piles glow.
      float t = std::clamp(1.0f - d, 0.0f, 1.0f);
      float alpha = t * t * (3 - 2 * t);
      img.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255))});
    }
  return img;
}

}  // namespace

Texture* defaultParticleTexture() {
  TextureCache& cache = TextureCache::getInstance();
  if (Texture* t = cache.find(DotName)) return t;
  return cache.addImage(DotName, makeDot());
}

}  // namespace eng::detail
