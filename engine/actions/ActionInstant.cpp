/*
 * Instant actions do their work in update(), which step() calls with 1 whatever the frame time,
 * and clones are built by the same autoreleasing factories.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace eng {

void ActionInstant::step(double dt) {
  // With the default duration of 0, a step of 0.016 leaves 0.016 over.
  _elapsed += dt;
  // Set before update(): a callback that restarts the action clears the flag, and that must last.
  _stepped = true;
  update(1);
}

CallFunc* CallFunc::create(std::function<void()> func) {
  auto* a = new CallFunc(std::move(func));
  a->autorelease();
  return a;
}

CallFunc* CallFunc::clone() const { return create(_func); }

void CallFunc::update(float) {
  if (_func) _func();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* a = new RemoveSelf(cleanup);
  a->autorelease();
  return a;
}

RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }

void RemoveSelf::update(float) {
  if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

Show* Show::create() {
  auto* a = new Show();
  a->autorelease();
  return a;
}

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
  if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
  auto* a = new Hide();
  a->autorelease();
  return a;
}

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
  if (_target) _target->setVisible(false);
}

}  // namespace eng
