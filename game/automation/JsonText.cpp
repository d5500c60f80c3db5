/*
 * Rounds numbers and writes JSON values out for the one-line reports.
 */
#include "game/automation/JsonText.h"

#include <cmath>
#include <cstdint>

namespace automation {

Json jsonNumber(double value) {
  if (!std::isfinite(value)) return nullptr;
  double rounded = std::round(value * 1000.0) / 1000.0;
  if (rounded == 0) return 0;
  // Below 9e15 a double holds whole numbers exactly and fits int64_t: 2.0004 rounds to 2.0 and
  // prints as 2.
  if (rounded == std::trunc(rounded) && std::fabs(rounded) < 9e15) {
    return static_cast<int64_t>(rounded);
  }
  return rounded;
}

std::string jsonLine(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace automation
