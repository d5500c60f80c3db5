// How a lifted tool's floating copy looks and sits, by the tool's name: the first matching row
// decides. Kept as data so a new tool is one more row, not one more branch.
#pragma once

#include <string_view>

enum class DropNameMatch { Contains, Is };

// Where the icon goes once it is built.
enum class DropPlacement {
  // z 2, at the finger, window big scale, named; the X-ray plate then shrinks to the small scale.
  Tail,
  // z 2, at the finger, named; the row's extra sets the scale.
  FingerKeepScale,
  // The icon's own z (0), at the finger, window big scale, named.
  OwnZ,
};

// Touches a row gives beyond picture, anchor and rotation.
enum class DropExtra {
  None,
  BigScalePlusTenth,  // the labelled bag reads a little larger than the goods around it
  ShelfAnchor,        // anchor (1, 0) only on shelves that hang goods by their corner
  TurnNeedle,         // the needle tilts to 52 degrees over 0.3 s
  GrowDress,          // grows from nothing to half size over 0.3 s
  BrushSound,         // the brush hums while it is held
};

// A row names only what differs from these defaults (designated initialisers).
struct DropIconRule {
  DropNameMatch match = DropNameMatch::Is;
  // Up to four names; a row ends at the first null. "" matches an unnamed tool.
  const char* names[4] = {};
  // A picture of its own, or null for a copy of the tool.
  const char* picture = nullptr;
  // The icon's anchor, in units of its own size, when the row sets one.
  bool hasAnchor = false;
  float anchorX = 0;
  float anchorY = 0;
  // The icon's rotation in degrees, when the row sets one.
  bool hasRotation = false;
  float rotation = 0;
  DropExtra extra = DropExtra::None;
  DropPlacement placement = DropPlacement::Tail;
};

// The row for a tool name; the last row catches every name.
const DropIconRule& findDropIconRule(std::string_view name);
