// What the in-game menu needs of the dress-up level: its finished flag, its clip, its category
// buttons and its girl. The level writes itself into GameDropMediator::dressUpLevel while it is on
// stage; without one every dress-up step of the menu does nothing.
#pragma once

namespace eng {
class Node;
class Touch;
}  // namespace eng

class MenuDressUpHooks {
 public:
  virtual ~MenuDressUpHooks() = default;
  // The finishing button has been pressed; the wardrobe is closed for the rest of the visit.
  virtual bool isDressUpFinished() const = 0;
  virtual void setDressUpFinished() = 0;
  // jiazi (clip): the level's panels slide off screen. A touch (the one the menu was handed)
  // also shows every category button again; null leaves them. True when the panels were in.
  virtual bool jiaziMoveOut(eng::Touch* touch) = 0;
  // The layout whose children are the category buttons: each "dressbutton" and, beside it with
  // the same tag, its highlighted "dressbutton_click".
  virtual eng::Node* getCategoryLayout() const = 0;
  // The girl being dressed ("girl2_kongbai_dressup": the blank second girl).
  virtual eng::Node* getDressUpGirl() const = 0;
};
