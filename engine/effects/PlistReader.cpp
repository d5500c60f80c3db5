#include "engine/effects/PlistReader.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace eng::detail {

namespace {

PlistValue readValue(const pugi::xml_node& node) {
  PlistValue v;
  const char* tag = node.name();
  if (std::strcmp(tag, "real") == 0 || std::strcmp(tag, "integer") == 0) {
    v.isNumber = true;
    v.number = std::strtod(node.child_value(), nullptr);
  } else if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
    v.isNumber = true;
    v.number = tag[0] == 't' ? 1 : 0;
  } else {
    v.text = node.child_value();
  }
  return v;
}

}  // namespace

std::optional<PlistDict> parsePlistDict(const std::string& xml, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    return std::nullopt;
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) {
    error = "no <plist><dict> at the top";
    return std::nullopt;
  }
  PlistDict out;
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    pugi::xml_node value = key.next_sibling();
    if (!value) break;
    out[key.child_value()] = readValue(value);
  }
  return out;
}

}  // namespace eng::detail
