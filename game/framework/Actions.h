// Character animation a level owns: the blink and the eyebrow shake.
#pragma once

#include <array>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Actions {
 public:
  // Three closed-eye frames of 0.08 s on the character's eye sprite, then its own picture back.
  // The rabbit closes its eye again afterwards unless the game keeps it shut.
  void wink(eng::Node* character);
  // The eyebrows jump down and up twice around `point` (about 0.9 s); `amount` is not used.
  void eyeBrowsShock(eng::Sprite* sprite, const eng::Vec2& point, float amount);

  static constexpr float WinkFrameSeconds = 0.08f;
  static constexpr int WinkFrames = 3;

 private:
  // A blink is made once per eye and run again every time: the frames and the action stay.
  struct KeptWink {
    eng::WeakRef<eng::Sprite> eye;
    eng::RefPtr<eng::Action> blink;
  };
  eng::Action* makeWink(eng::Node* character, eng::Sprite* eye);
  std::array<KeptWink, 4> _winks;
  std::size_t _nextWink = 0;
};
