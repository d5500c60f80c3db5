// Loads editor layouts and fits them to the window by a scale mode and an anchor name.
#pragma once

#include <string>

namespace eng {
class Node;
}

class GameReaderManager {
 public:
  // Scale modes: 0 small scale, 1 big scale, 2 width scale, 3 height scale, 4 stretched to the
  // window; anything else keeps 1. Anchor names: "center", "bottom", "bottom_left",
  // "right_center", "left_center"; anything else keeps the layout's own placement.
  // Returns the new layout root (autoreleased, never null), not yet added to a parent.
  static eng::Node* getNodeReaderFile(const std::string& file, const std::string& anchorName,
                                      int scaleMode);
  // The direct child of that name, or null.
  static eng::Node* getNodeFromParent(eng::Node* parent, const std::string& name);
};
