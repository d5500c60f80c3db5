/*
 * Parses manifest text into a JSON object and turns faults in it into problems that point at a
 * line and column. The caller must keep the text, since `manifestPlace` looks positions up in it
 * after parsing.
 */
#include "tools/ManifestJson.h"

#include "engine/assets/JsonPosition.h"
#include "engine/assets/TextPosition.h"

namespace placeholders {

std::optional<nlohmann::json> parseManifestObject(std::string_view text, const std::string& file,
                                                  Problems& problems) {
  try {
    nlohmann::json json = nlohmann::json::parse(text);
    // An array such as [1] parses without an exception, so the type needs its own check.
    if (json.is_object()) return json;
    problems.push_back(file + ": the manifest must be one JSON object, found " +
                       std::string(json.type_name()));
  } catch (const nlohmann::json::parse_error& e) {
    eng::detail::TextPosition at = eng::detail::textPositionOfParseError(text, e.byte);
    problems.push_back(file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                       ": " + e.what());
  }
  return std::nullopt;
}

std::string manifestPlace(std::string_view text, const std::string& file,
                          const nlohmann::json& root, const nlohmann::json& value) {
  const eng::detail::TextPosition at = eng::detail::jsonValuePosition(text, root, value);
  return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

// The leading dot rule refuses ".." as well as hidden names; both kinds of slash are refused on
// every platform.
bool isSafeBareName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

}  // namespace placeholders
