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
  // Where the value stands in the file, for messages (1-based).
  std::size_t line = 1, column = 1;
};

using PlistDict = std::unordered_map<std::string, PlistValue>;

// The dictionary, or nullopt with `error` saying what is wrong with the text and where (line
// and column).
std::optional<PlistDict> parsePlistDict(const std::string& xml, std::string& error);

}  // namespace eng::detail
