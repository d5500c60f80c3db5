// The soft round white dot used by particle files that name no picture.
#pragma once

namespace eng {
class Texture;
}

namespace eng::detail {

// Made in memory once and kept in the texture cache.
Texture* defaultParticleTexture();

}  // namespace eng::detail
