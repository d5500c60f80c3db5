#include "engine/base/Ref.h"

#include <cassert>

namespace eng {

namespace {
std::vector<Ref*>& pool() {
  static std::vector<Ref*> p;
  return p;
}
}  // namespace

Ref::~Ref() {
  if (_weak) {
    _weak->object = nullptr;
    if (_weak->weakCount == 0) delete _weak;
  }
}

void Ref::release() {
  assert(_refCount > 0);
  if (--_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::add(this);
  return this;
}

detail::WeakControl* Ref::weakControl() {
  if (!_weak) {
    _weak = new detail::WeakControl;
    _weak->object = this;
  }
  return _weak;
}

void detail::dropWeak(WeakControl* control) {
  if (--control->weakCount == 0 && !control->object) delete control;
}

void AutoreleasePool::add(Ref* r) { pool().push_back(r); }

void AutoreleasePool::drain() {
  // Objects released here may queue more (a destroyed node's children); keep going until empty.
  // Both lists keep their capacity, so a steady frame's drain allocates nothing; a drain asked
  // for from inside a release is the running one's to finish.
  static std::vector<Ref*>& batch = *new std::vector<Ref*>;  // outlives every static that drains
  static bool draining = false;
  if (draining) return;
  draining = true;
  while (!pool().empty()) {
    batch.swap(pool());
    for (Ref* r : batch) r->release();
    batch.clear();
  }
  draining = false;
}

std::size_t AutoreleasePool::pending() { return pool().size(); }

}  // namespace eng
