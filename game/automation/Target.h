// Play-script targets: nodes by name, tag, path and index, window points, and offsets from
// either; and the point a touch at a node goes to.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {
class Node;
}

namespace automation {

// One step of a path: a name, a tag or both, and which match of them.
struct TargetStep {
  std::string name;          // empty: any name
  std::optional<int> tag;    // none: any tag
  int index = 0;             // NAME[k]: the (k+1)-th match
};

struct Target {
  std::string text;               // as written, for messages
  std::optional<eng::Vec2> point; // @X,Y
  std::vector<TargetStep> path;   // A/B/C
  eng::Vec2 offset;               // T+DX,DY / T-DX,DY
  bool isPoint() const { return point.has_value(); }
};

// Reads a target word; nullopt with the reason in `error`.
std::optional<Target> parseTarget(const std::string& word, std::string& error);

// The node the path names under `root` (root itself is not a candidate); null when there is
// none or the target is a point.
eng::Node* findTarget(const Target& target, eng::Node* root);

// The window point of a node: the centre of its content rectangle, or of a skeleton's
// bounding box.
eng::Vec2 nodePoint(const eng::Node* node);

// The class of a scene's root layer, the name play scripts give a scene ("StartScene"); the
// scene's own class when it holds nothing, "none" without a scene.
std::string rootLayerName(const eng::Node* scene);

// Where a touch at the target goes, with the offset applied; nullopt when the node is missing.
std::optional<eng::Vec2> targetPoint(const Target& target, eng::Node* root);

}  // namespace automation
