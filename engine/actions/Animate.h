// Plays a frame animation on a sprite: each frame for its delay, the loops in turn, and at the
// end the sprite's earlier frame back if the animation asks for it.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/assets/Texture.h"

namespace eng {

class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
 public:
  // Null (with a log line) without an animation. On a target that is not a sprite it logs and
  // only takes its time.
  static Animate* create(Animation* animation);
  Animate* clone() const override;
  void startWithTarget(Node* target) override;
  // Puts back the earlier frame when the animation asks for it.
  void stop() override;
  // Picks the frame from the exact elapsed time, so long loops keep to the clock.
  void step(double dt) override;
  // Under an ease: the frame at that share of the duration.
  void update(float t) override;
  Animation* getAnimation() const { return _animation.get(); }

 private:
  explicit Animate(Animation* animation);
  void showFrameAt(double time);

  RefPtr<Animation> _animation;
  Sprite* _sprite = nullptr;
  // The picture shown before, to put back: kept as texture and rect, so a blink run again and
  // again makes no frame object each time.
  RefPtr<Texture> _originalTexture;
  Rect _originalRect;
  long long _shown = -1;
};

}  // namespace eng
