// The labelling level's node names and the few helpers its files share.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace damadetail {

// daizhuangwupin (bagged goods): the bag at the machine.
constexpr const char* BagName = "daizhuangwupin";
// xiaceng (lower layer): the front of the bag, the part a finger takes hold of.
constexpr const char* BagFront = "xiaceng_daizhuang";
// gouwuche (shopping cart) and its drop area.
constexpr const char* CartName = "gouwuche";
constexpr const char* CartDropArea = "gouwuche1_1_chaoshitouming";
// touming (transparent): the cart's holder of the bags put into it.
constexpr const char* CartBags = "touming";

// The bag's groups of goods pictures, in the order an item's name is tested against them:
// shuiguo (fruit), dangao (cake), yinliao (drink).
constexpr const char* CategoryNames[] = {"shuiguo", "dangao", "yinliao"};

// The category word an item's name contains, or null.
inline const char* categoryOf(const std::string& name) {
  for (const char* category : CategoryNames) {
    if (name.find(category) != std::string::npos) return category;
  }
  return nullptr;
}

// The first node of that name under `root`, depth first; layouts nest their parts freely.
inline eng::Node* findNamed(eng::Node* root, const char* name) {
  if (!root) return nullptr;
  for (eng::Node* child : root->getChildren()) {
    if (child->getName() == name) return child;
    if (eng::Node* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

}  // namespace damadetail
