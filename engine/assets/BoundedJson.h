// Parses an asset's JSON text within the asset limits (size, nesting depth, numbers a double
// holds), and says where the first problem is: "line L, column C: what".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng::detail {

// The document, or nullopt with `error` naming the line and column of the first problem.
std::optional<nlohmann::json> parseBoundedJson(std::string_view text, std::string& error);

// A value for a log line: its JSON when short, else its type and the start of its JSON; never
// walks more than a few levels of it.
std::string describeJson(const nlohmann::json& value);

}  // namespace eng::detail
