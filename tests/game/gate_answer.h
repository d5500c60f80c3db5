// A grown-up at the parental gate: the keys of the gate's question, in order, or a wrong one.
#pragma once

#include <cstdio>
#include <string>

#include "engine/scene/Node.h"
#include "game/core/ParentalGate.h"

namespace gatetest {

// The key of `digit` on the gate on screen (null without a gate).
inline eng::Node* key(int digit) {
  ParentalGate* gate = ParentalGate::current();
  if (!gate) return nullptr;
  char name[24];
  std::snprintf(name, sizeof name, ParentalGate::KeyNameFormat, digit);
  return gate->getChildByName(name);
}

inline eng::Vec2 centre(const eng::Node* node) {
  const eng::Size s = node->getContentSize();
  return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

// Taps the question's digits in order with `tap` (a fixture's tap of a window point).
template <class Tap>
void answer(Tap tap) {
  ParentalGate* gate = ParentalGate::current();
  if (!gate) return;
  const ParentalGate::Question question = gate->question();
  for (int digit : question) {
    if (eng::Node* k = key(digit)) tap(centre(k));
  }
}

// A digit that is not the next one asked for.
inline int wrongDigit() {
  ParentalGate* gate = ParentalGate::current();
  if (!gate) return 1;
  const int next = gate->question()[gate->progress()];
  return next == 9 ? 1 : next + 1;
}

}  // namespace gatetest
