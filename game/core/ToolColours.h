// The tool box's convention in the first-aid, fire-rescue and rabbit levels: a tool tinted grey
// is closed (not yet due, or used up) and a white one is open; a level's end looks for all grey.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace toolcolour {

constexpr eng::Color3B Closed{166, 166, 166};
constexpr eng::Color3B Open{255, 255, 255};

inline bool isClosed(const eng::Node* tool) { return tool && tool->getColor() == Closed; }
inline void setOpen(eng::Node* tool, bool open) {
  if (tool) tool->setColor(open ? Open : Closed);
}

}  // namespace toolcolour
