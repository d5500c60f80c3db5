/*
 * Builds the frame list and works out its duration on demand, keeping null frames out so that a
 * player can use each entry unchecked.
 */
#include "engine/actions/Animation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

Animation* Animation::create() {
  auto* a = new Animation();
  a->autorelease();
  return a;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
  Animation* a = create();
  for (SpriteFrame* f : frames) a->addSpriteFrame(f);
  a->setDelayPerUnit(delayPerUnit);
  a->setLoops(loops);
  return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log("Animation: a missing frame is left out");
    return;
  }
  _frames.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
  SpriteFrame* frame = SpriteFrame::create(file);
  if (!frame) {
    log("Animation: no frame for \"%s\"", file.c_str());
    return;
  }
  _frames.emplace_back(frame);
}

void Animation::setDelayPerUnit(float delay) {
  // NaN and infinity fail isfinite, so the product in getDuration() stays finite.
  _delayPerUnit = std::isfinite(delay) && delay > 0 ? delay : 0;
}

double Animation::getDuration() const {
  // Worked in double: 4 frames at 0.25 s for 2 loops give 2 s; no frames, no delay or 0 loops give
  // 0.
  return double(_frames.size()) * _delayPerUnit * _loops;
}

}  // namespace eng
