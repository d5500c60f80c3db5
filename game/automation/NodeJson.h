// The `dump` line: a node and its subtree as JSON, in drawing order.
#pragma once

#include "game/automation/JsonText.h"

namespace eng {
class Node;
}

namespace automation {

Json nodeJson(const eng::Node* node);

}  // namespace automation
