/*
 * Lets an interstitial through only after a quiet minute, measured in game time.
 */
#include "desktop/AdPacing.h"

namespace desktop {

bool AdPacing::allow(double now) {
  if (now < QuietSeconds) return false;
  if (_lastShown && now - *_lastShown < QuietSeconds) return false;
  _lastShown = now;
  return true;
}

}  // namespace desktop
