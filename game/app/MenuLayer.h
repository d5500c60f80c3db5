// The in-game menu (tag 1114): a button in the top-left corner that folds out home, sound,
// replay and photo, and inside levels a back button in the top-right corner. It has no touch
// listener of its own: every screen offers it its touches first.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng
class MenuDressUpHooks;

class MenuLayer : public eng::Layer {
 public:
  static MenuLayer* create();
  bool init() override;

  // Without a touch: builds the buttons for the house's two flags (first: the dress-up
  // finishing button, second: the back button). With one: handles it; passedOn is set when a
  // screen used the touch itself and hands it on. True when the menu took the touch.
  bool menuButton(eng::Touch* touch, bool passedOn, bool firstFlag, bool secondFlag);
  // Folds the column back into the menu button; brings the dress-up categories back.
  void closeMenu();
  // Back to the city map after the host's usual wait.
  void backMenuFunc(eng::Node* button);
  // The dress-up level's finishing step: the wardrobe closes and the back button appears.
  void _backMenuFunc(eng::Node* button);

  // The column of buttons is out (home is set from unfolding until folding has ended).
  static bool isUnfolded() { return static_cast<bool>(homeMenuSprite); }
  // The column is flying back into the menu button.
  static bool isFolding() { return _isFolding; }
  // The column has arrived where it stands: only then do its buttons take taps.
  static bool isColumnReady() { return _isColumnReady; }

  // The dress-up level registers itself once built; a node that is not a MenuDressUpHooks,
  // or null, leaves the menu without one.
  static void setDressUpLevel(eng::Node* level);
  // The registered dress-up level while it is part of a scene, else null.
  static MenuDressUpHooks* runningDressUp();

  // The buttons, shared by the screens that test or move them; reset with every new menu.
  static inline eng::WeakRef<eng::Sprite> XMenuSprite;
  static inline eng::WeakRef<eng::Sprite> _XMenuSprite;
  static inline eng::WeakRef<eng::Sprite> homeMenuSprite;
  static inline eng::WeakRef<eng::Sprite> soundMenuSprite;
  static inline eng::WeakRef<eng::Sprite> refreshMenuSprite;
  static inline eng::WeakRef<eng::Sprite> photoMenuSprite;
  static inline eng::WeakRef<eng::Sprite> starMenuSprite;
  static inline eng::WeakRef<eng::Sprite> backMenuSprite;
  static inline eng::WeakRef<eng::Sprite> _backMenuSprite;
  // A child taps again before a slide is over: a button still moving would take the tap meant
  // for the one that stood there a moment ago.
  static inline bool _isColumnReady = false;
  static inline bool _isFolding = false;

  static constexpr float FoldSeconds = 0.2f;
  static constexpr float UnfoldSeconds = 1.0f;

 protected:
  MenuLayer();

 private:
  void buildButtons(bool firstFlag, bool secondFlag);
  // Each returns true when it took the touch.
  bool touchUnfoldedButtons(const eng::Vec2& point);
  bool touchMenuOrCorner(eng::Touch* touch);

  void openMenu();
  void homeButton();
  void soundButton();
  void replayButton();
  void photoButton();

  eng::Sprite* addButton(const char* picture, const eng::Vec2& position, float scale);
  // The dress-up categories slide off while the column is out and come back when it folds.
  static void sendCategoriesAway();
  static void bringCategoriesBack();

  // The window size when the menu was made.
  float _winW = 0;
  float _winH = 0;
};
