// How opacity and colour pass down the tree: each level multiplies what its parent shows.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"

namespace eng::detail {

constexpr uint8_t cascade(uint8_t own, uint8_t parent) {
  return uint8_t(unsigned(own) * unsigned(parent) / 255u);
}

constexpr Color3B cascade(Color3B own, Color3B parent) {
  return {cascade(own.r, parent.r), cascade(own.g, parent.g), cascade(own.b, parent.b)};
}

}  // namespace eng::detail
