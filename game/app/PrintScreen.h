// The photo panel over the whole game: the photo on a white card, a close button, and buttons
// to keep the photo among the phone's pictures or to send it by e-mail. While it is open the
// game beneath goes on but hears no touch.
#pragma once

#include "engine/base/Ref.h"
#include "game/framework/GameMediator.h"

namespace eng {
class Sprite;
}

class PrintScreen : public GameMediator {
 public:
  static PrintScreen* create();

  bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
  void onExit() override;

  static constexpr float ShadeSeconds = 0.5f;
  static constexpr uint8_t ShadeOpacity = 122;

 protected:
  PrintScreen() = default;
  void onRun() override;

 private:
  eng::WeakRef<eng::Sprite> _closeButton;
  eng::WeakRef<eng::Sprite> _emailButton;
  eng::WeakRef<eng::Sprite> _photosButton;
};
