// Reading a manifest file as one JSON object, with problems reported as "file:line:column: what".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace placeholders {

using Problems = std::vector<std::string>;

// The top-level object, or nullopt with one problem naming the file (and where it broke).
std::optional<nlohmann::json> parseManifestObject(std::string_view text, const std::string& file,
                                                  Problems& problems);

// "file:line:column" of `value`, an element of `root` parsed from `text`.
std::string manifestPlace(std::string_view text, const std::string& file,
                          const nlohmann::json& root, const nlohmann::json& value);

// A generated file must land inside its folder: a bare name, no folders, not hidden.
bool isSafeBareName(const std::string& name);

}  // namespace placeholders
