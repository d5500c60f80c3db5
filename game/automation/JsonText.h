// JSON for the `dump` and `data` lines: numbers rounded to a thousandth so that float noise
// never shows, and text that stays one line of valid UTF-8.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace automation {

using Json = nlohmann::ordered_json;

// A whole number prints without decimals; -0 prints as 0.
Json jsonNumber(double value);
// Compact, one line; bytes that are not UTF-8 are replaced rather than thrown about.
std::string jsonLine(const Json& value);

}  // namespace automation
