// Builds node trees from layout files (".csb": JSON in our own format, see assets/layouts/README.md).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"

namespace eng {

class LayoutReader {
 public:
  // Makes an autoreleased node for one layout entry of a registered type; the entry's common
  // fields (name, pos, children ...) are applied by the reader afterwards. Null means the
  // node could not be made: a plain Node stands in and the layout goes on.
  using Factory = std::function<Node*(const nlohmann::json& entry)>;

  // The layout with that bare name, found through AssetIndex; autoreleased, never null.
  // A missing, truncated or malformed file gives one log line naming the file (with line and
  // column when the text does not parse) and an empty Node. A field of the wrong type on one
  // node gives a log line and is skipped; the rest of the layout still loads.
  static Node* load(const std::string& name);
  // The picture files a layout names, read and parsed (and kept) as load() would; empty, and
  // silent, for a layout that is missing or does not parse (load() reports those).
  static std::vector<std::string> picturesOf(const std::string& name);
  // The same from text already read; `name` is the file named in log lines.
  static Node* loadFromText(const std::string& text, const std::string& name);

  // Adds a node type (or replaces one); Node, Sprite, Scale9Sprite and LayerColor are built in.
  static void registerType(const std::string& type, Factory factory);
  static bool hasType(const std::string& type);
};

}  // namespace eng
