#include "engine/actions/FrameClock.h"

namespace eng {

void FrameClock::beginFrame() {
  ++_frame;
  _begun = true;
  _explicit = true;
}

void FrameClock::beginUpdate() {
  if (!_begun) ++_frame;
  _begun = false;
  _updating = true;
}

void FrameClock::endUpdate() { _updating = false; }

FrameClock::Frame FrameClock::startFrame() const {
  if (_updating || _begun || _explicit || _frame == 0) return _frame;
  // Without beginFrame the frame boundary is unknown between two updates; input handlers are
  // what runs there, and they belong to the frame whose update comes next.
  return _frame + 1;
}

}  // namespace eng
