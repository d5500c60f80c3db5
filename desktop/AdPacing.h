// How often the stand-in lets a full-screen advertisement through, as a decent ad layer paces
// them for children: none in the first minute of a run and none within a minute of the last
// one shown. Counted in game time, so a play script sees the same decisions every run.
#pragma once

#include <optional>

namespace desktop {

class AdPacing {
 public:
  static constexpr double QuietSeconds = 60.0;

  // Whether an interstitial may show at game time `now`; one that may is counted as shown.
  bool allow(double now);

 private:
  std::optional<double> _lastShown;
};

}  // namespace desktop
