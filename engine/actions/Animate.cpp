/*
 * Turns elapsed time into a frame index and sets that frame on the target sprite. step() and an
 * ease's update() both end in showFrameAt(), which reads the shared Animation on each call.
 * startWithTarget() must run first, as it finds the sprite and saves the picture that stop() puts
 * back.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

Animate::Animate(Animation* animation)
    : ActionInterval(float(animation->getDuration())), _animation(animation) {}

Animate* Animate::create(Animation* animation) {
  if (!animation) {
    log("Animate: no animation to play");
    return nullptr;
  }
  auto* a = new Animate(animation);
  a->autorelease();
  return a;
}

Animate* Animate::clone() const { return create(_animation.get()); }

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _sprite = dynamic_cast<Sprite*>(target);
  // No frame index equals -1, so the first showFrameAt() of a run sets its frame.
  _shown = -1;
  _originalTexture.reset();
  if (target && !_sprite) {
    log("Animate: \"%s\" is not a sprite; its frames are not shown", target->getName().c_str());
    return;
  }
  if (_sprite && _animation->getRestoreOriginalFrame() && _sprite->getTexture()) {
    _originalTexture = _sprite->getTexture();
    _originalRect = _sprite->getTextureRect();
  }
}

void Animate::stop() {
  if (_sprite && _originalTexture) {
    _sprite->setTexture(_originalTexture.get());
    _sprite->setTextureRect(_originalRect);
  }
  _originalTexture.reset();
  _sprite = nullptr;
  ActionInterval::stop();
}

void Animate::step(double dt) {
  _elapsed += dt;
  _stepped = true;
  showFrameAt(isDone() ? _duration : _elapsed);
}

void Animate::update(float t) { showFrameAt(double(t) * _duration); }

void Animate::showFrameAt(double time) {
  const auto& frames = _animation->getFrames();
  const double delay = _animation->getDelayPerUnit();
  if (!_sprite || frames.empty()) return;
  const long long total = (long long)(frames.size()) * _animation->getLoops();
  if (total == 0) return;
  // With 4 frames, 2 loops and a delay of 0.1, time 0.55 gives index 5, which is frame 1 of the
  // second loop. A delay of 0 goes straight to the last frame.
  long long index = delay > 0 ? (long long)(std::floor((time + TimeTolerance) / delay)) : total;
  // At the full duration the index equals total; without this the modulo would wrap to the first
  // frame.
  if (index >= total) index = total - 1;
  if (index < 0) index = 0;
  const long long frame = index % (long long)(frames.size());
  if (frame == _shown) return;
  _shown = frame;
  _sprite->setSpriteFrame(frames[std::size_t(frame)].get());
}

}  // namespace eng
