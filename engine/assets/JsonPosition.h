// Where a value of a parsed JSON document stands in its text. The document keeps no positions
// of its own, so a reader that finds a wrong field asks here, once, for the line and column to
// log: the value's path is found in the document, then followed through the text.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/TextPosition.h"

namespace eng::detail {

// The first character of `value` (an element of `root`, which was parsed from `text`); line 1,
// column 1 when it cannot be found there.
TextPosition jsonValuePosition(std::string_view text, const nlohmann::json& root,
                               const nlohmann::json& value);

// The same as "line L, column C", the words every asset reader's log lines begin with.
std::string jsonValueAt(std::string_view text, const nlohmann::json& root,
                        const nlohmann::json& value);

}  // namespace eng::detail
