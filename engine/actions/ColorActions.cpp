/*
 * Fades and tints by blending 8-bit channels between a start value and an end value.
 * startWithTarget() reads the start from the target, so a run begins at whatever the node has
 * then, and update() blends from it by the given share. Both values stay fixed during a run, so
 * rounding does not build up from step to step.
 */
#include "engine/actions/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Eases may overshoot past either end; a channel stays within 0..255.
uint8_t mix(uint8_t from, uint8_t to, float t) {
  float v = float(from) + (float(to) - float(from)) * t;
  // Clamping comes before the cast: from 0 to 255 at t = 1.1 the value is about 281, which uint8_t
  // would wrap to 25.
  return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* a = new FadeTo(duration, opacity);
  a->autorelease();
  return a;
}

FadeTo* FadeTo::clone() const { return create(_duration, _end); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) _start = target->getOpacity();
}

void FadeTo::update(float t) {
  if (_target) _target->setOpacity(mix(_start, _end, t));
}

FadeIn* FadeIn::create(float duration) {
  auto* a = new FadeIn(duration);
  a->autorelease();
  return a;
}

// Overridden so that the copy is a FadeIn and keeps its reverse().
FadeIn* FadeIn::clone() const { return create(_duration); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
  auto* a = new FadeOut(duration);
  a->autorelease();
  return a;
}

FadeOut* FadeOut::clone() const { return create(_duration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
  auto* a = new TintTo(duration, color);
  a->autorelease();
  return a;
}

TintTo* TintTo::clone() const { return create(_duration, _end); }

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) _start = target->getColor();
}

void TintTo::update(float t) {
  if (!_target) return;
  _target->setColor({mix(_start.r, _end.r, t), mix(_start.g, _end.g, t), mix(_start.b, _end.b, t)});
}

}  // namespace eng

