// A full-window container: content size is the window size, anchored at its bottom-left.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;

 protected:
  Layer() = default;
};

}  // namespace eng
