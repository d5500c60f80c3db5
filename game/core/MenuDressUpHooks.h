// What the in-game menu needs of the dress-up level: its finished flag, its clip, its category
// buttons and its girl. The level registers itself with MenuLayer::setDressUpLevel while it is on
// stage; without one every dress-up step of the menu does nothing.
#pragma once

namespace eng {
class Node;
}

class MenuDressUpHooks {
 public:
  virtual ~MenuDressUpHooks() = default;
  // The finishing button has been pressed; the wardrobe is closed for the rest of the visit.
  virtual bool isDressUpFinished() const = 0;
  virtual void setDressUpFinished() = 0;
  // jiazi (clip): the level's clip slides off screen.
  virtual void jiaziMoveOut() = 0;
  // The layout whose children are the category buttons (each may hold a "dressbutton_click").
  virtual eng::Node* getCategoryLayout() const = 0;
  // The girl being dressed ("girl2_kongbai_dressup": the blank second girl).
  virtual eng::Node* getDressUpGirl() const = 0;
};
