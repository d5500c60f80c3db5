// Fading (opacity 0..255) and tinting (colour) the target; both cascade to its children.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Math.h"

namespace eng {

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), _end(opacity) {}
  uint8_t _end;
  // Holds 255 just until startWithTarget() reads the target's opacity.
  uint8_t _start = 255;
};

// Fades up to 255 from the current opacity, not from 0: set the node to 0 first for a full fade,
// as one already at 255 shows no change.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  // The return type is FadeTo because the reverse is a FadeOut, a sibling class rather than a
  // FadeIn.
  FadeTo* reverse() const override;

 private:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades down to 0 from the current opacity; its reverse() goes to 255, not to the opacity the node
// had before.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;

 private:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  static TintTo* create(float duration, const Color3B& color);
  TintTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  TintTo(float duration, const Color3B& color) : ActionInterval(duration), _end(color) {}
  Color3B _end;
  Color3B _start;
};

}  // namespace eng
