/*
 * Turns the text of an XML property list into a flat map of keys and values. The text must first
 * parse, then stay within the nesting limit, then have a dictionary at its top; only after that
 * are the dictionary's direct children paired up. Each refusal returns nullopt with a message that
 * starts with a line and column.
 */
#include "engine/effects/PlistReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/TextPosition.h"

namespace eng::detail {

namespace {

std::string at(const std::string& xml, std::ptrdiff_t offset) {
  const TextPosition p = textPositionAt(xml, offset < 0 ? 0 : std::size_t(offset));
  return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// Where an element begins: pugixml's offset is that of its name, one past the "<".
std::ptrdiff_t elementStart(const pugi::xml_node& node) {
  const std::ptrdiff_t offset = node.offset_debug();
  return node.type() == pugi::node_element && offset > 0 ? offset - 1 : offset;
}

// The deepest element below `node`, walked without recursion; the first element beyond the
// nesting limit, or an empty node.
pugi::xml_node tooDeep(const pugi::xml_node& root) {
  // The document itself is depth 0, so its direct children start at 1 and each step down adds one.
  pugi::xml_node node = root.first_child();
  int depth = 1;
  while (node && depth > 0) {
    if (node.type() == pugi::node_element && depth > limits::MaxNesting) return node;
    if (node.first_child()) {
      node = node.first_child();
      ++depth;
      continue;
    }
    // Climbs until some ancestor has a next sibling. Climbing out of the last top-level node
    // brings the depth to 0, which ends both loops.
    while (node && !node.next_sibling() && depth > 0) {
      node = node.parent();
      --depth;
    }
    if (node && depth > 0) node = node.next_sibling();
  }
  return {};
}

PlistValue readValue(const std::string& xml, const pugi::xml_node& node) {
  PlistValue v;
  const TextPosition p = textPositionAt(xml, std::size_t(std::max<std::ptrdiff_t>(0, elementStart(node))));
  v.line = p.line;
  v.column = p.column;
  const char* tag = node.name();
  if (std::strcmp(tag, "real") == 0 || std::strcmp(tag, "integer") == 0) {
    v.isNumber = true;
    // Text that is not a number becomes NaN, which the readers refuse with this position.
    const char* text = node.child_value();
    char* end = nullptr;
    v.number = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')) ++end;
    // The whole text must be used up: "12 " gives 12, while "12abc" and an empty element give NaN.
    if (end == text || (end && *end != '\0')) v.number = std::numeric_limits<double>::quiet_NaN();
  } else if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
    v.isNumber = true;
    v.number = tag[0] == 't' ? 1 : 0;
  } else {
    // Any other tag lands here, so a nested container yields only its own direct text and its
    // children are not read.
    v.text = node.child_value();
  }
  return v;
}

}  // namespace

std::optional<PlistDict> parsePlistDict(const std::string& xml, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    error = at(xml, parsed.offset) + ": " + parsed.description();
    return std::nullopt;
  }
  if (pugi::xml_node deep = tooDeep(doc)) {
    error = at(xml, elementStart(deep)) + ": elements nested deeper than " +
            std::to_string(limits::MaxNesting);
    return std::nullopt;
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) {
    error = "line 1, column 1: no <plist><dict> at the top";
    return std::nullopt;
  }
  PlistDict out;
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    pugi::xml_node value = key.next_sibling();
    // A last key with nothing after it is dropped without an error.
    if (!value) break;
    // When a key occurs twice, the later value replaces the earlier one.
    out[key.child_value()] = readValue(xml, value);
  }
  return out;
}

}  // namespace eng::detail
