/*
 * Holds the one shared generator, made with seed 1 on first use.
 */
#include "engine/base/Random.h"

namespace eng {

Random& random() {
  static Random r(1);
  return r;
}

}  // namespace eng
