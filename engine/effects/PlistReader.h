// Reads the top-level dictionary of an XML property list into plain key/value pairs.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace eng::detail {

// A number (real, integer, true/false) or a text; nested containers are not kept.
struct PlistValue {
  double number = 0;
  std::string text;
  bool isNumber = false;
};

using PlistDict = std::unordered_map<std::string, PlistValue>;

// The dictionary, or nullopt with `error` saying what is wrong with the text.
std::optional<PlistDict> parsePlistDict(const std::string& xml, std::string& error);

}  // namespace eng::detail
