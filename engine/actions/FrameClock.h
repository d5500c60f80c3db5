// Frame numbers for timing: which frame is running, and from which frame new work counts.
#pragma once

#include <cstdint>

namespace eng {

// An action or timer started in frame N counts its time from frame N: its step in frame N (if
// it gets one) adds nothing, every later frame adds that frame's time. What starts before the
// first frame (the start hook) counts from frame 0, so frame 1 already adds time.
class FrameClock {
 public:
  using Frame = std::uint64_t;

  // The start of a frame, before its input is delivered.
  void beginFrame();
  // The scheduler's update; begins the frame itself when beginFrame was not called.
  void beginUpdate();
  void endUpdate();
  bool isUpdating() const { return _updating; }

  Frame current() const { return _frame; }
  // The frame that work started now belongs to.
  Frame startFrame() const;
  // Time a step in the running frame adds to work started in `start`.
  double timeSince(Frame start, double dt) const { return timeSince(start, _frame, dt); }
  // The same with the running frame read once for many steps.
  static double timeSince(Frame start, Frame running, double dt) {
    return start < running ? dt : 0;
  }

 private:
  Frame _frame = 0;
  bool _begun = false;      // beginFrame called for the current frame, update still to come
  bool _explicit = false;   // frames are begun by beginFrame
  bool _updating = false;
};

}  // namespace eng
