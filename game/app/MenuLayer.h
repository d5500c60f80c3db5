// The in-game menu (tag 1114) as far as the host and the levels need it today: every screen
// offers it its touches first. The buttons come with the menu itself.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Touch;
}

class MenuLayer : public eng::Layer {
 public:
  static MenuLayer* create();
  // Without a touch: builds the menu for the two flags of the house. With one: handles it
  // (passedOn: a screen that used the touch itself hands it on). True when the menu took it.
  bool menuButton(eng::Touch* touch, bool passedOn, bool firstFlag, bool secondFlag);

 protected:
  MenuLayer() = default;
};
