// The one seedable random source of the game: lrand48-style draws and closed-range integers.
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(long seed = 1) { seed48(seed); }
  // Same state as srand48(seed).
  void seed48(long seed) { _x = (static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330E; }
  // Same sequence as lrand48(): a non-negative 31-bit integer.
  long lrand48() {
    _x = (0x5DEECE66DULL * _x + 0xB) & ((1ULL << 48) - 1);
    return static_cast<long>(_x >> 17);
  }
  // Uniform in [0, 1).
  double drand48() {
    _x = (0x5DEECE66DULL * _x + 0xB) & ((1ULL << 48) - 1);
    return static_cast<double>(_x) / static_cast<double>(1ULL << 48);
  }
  // Uniform integer in the closed range [lo, hi]; lo when hi < lo.
  int randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<int64_t>(drand48() * static_cast<double>(span)));
  }
  // Uniform float in [lo, hi).
  float randomFloat(float lo, float hi) { return lo + static_cast<float>(drand48()) * (hi - lo); }
  // -1 .. 1, for particle variances.
  float randomMinus1To1() { return static_cast<float>(drand48() * 2.0 - 1.0); }

 private:
  uint64_t _x = 0;
};

// The game's shared source, seeded by --seed.
Random& random();

}  // namespace eng
