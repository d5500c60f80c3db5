// What a level that shows a scrolling icon list hears from its icons: taps, and the pull-out
// gesture of strips whose icons can be taken out. Everything does nothing by default, so a level
// overrides only what its strip uses (the picnic only taps, the dress-up studio pulls too).
#pragma once

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

class ListIconClient {
 public:
  virtual ~ListIconClient() = default;
  // An icon was chosen: its picture (or badge) and its index in the list.
  virtual void onListClick(eng::Sprite* picture, int number) { (void)picture, (void)number; }
  // A finger went down on an icon of a pull-out strip; the icon is now held.
  virtual void onTouchListBegan(eng::Sprite* picture, eng::Touch* touch, int number) {
    (void)picture, (void)touch, (void)number;
  }
  // The finger starts pulling the held icon out of the strip.
  virtual void onBeginTouch(eng::Sprite* picture, eng::Touch* touch, int number) {
    (void)picture, (void)touch, (void)number;
  }
  // The finger moved in a vertical pull-out strip without pulling (yet).
  virtual void onDropBeginTouch(eng::Sprite* picture, eng::Touch* touch, int number) {
    (void)picture, (void)touch, (void)number;
  }
  // The pulled icon follows the finger.
  virtual void onMoveTouch(eng::Touch* touch, eng::Sprite* picture, int number) {
    (void)touch, (void)picture, (void)number;
  }
  // The pulled icon was let go (its picture is already restored in the strip).
  virtual void onEndTouch(eng::Touch* touch, eng::Sprite* picture, int number) {
    (void)touch, (void)picture, (void)number;
  }
};
