// The one rounding both renderers use for 8-bit colour products, so a picture premultiplied on
// its way to the GPU and one drawn in memory land on the same levels.
#pragma once

#include <cstdint>

namespace eng::detail {

// a * b / 255, rounded to the nearest level.
inline unsigned mul255(unsigned a, unsigned b) { return (a * b + 127) / 255; }

inline uint8_t premultiplied(uint8_t c, uint8_t a) { return uint8_t(mul255(c, a)); }

}  // namespace eng::detail
