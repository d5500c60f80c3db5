// The GL driver loaded and started on a thread of its own while the window's video starts.
// Loading the driver (the software one links a whole compiler) is the longest single step
// before the first frame; done beside the talk with the display server, the window's context
// later finds it in memory. A warm-up that fails does so without a word: the window then loads the driver
// itself, as it always did.
#pragma once

#include <thread>

namespace eng {

// Loads the driver through an EGL display of its own, keeps the driver's libraries mapped and
// lets the display go again; true when a driver was loaded. Silent; safe without EGL.
bool warmUpGLDriver();

// Whether a window start could use the warm-up: only where a display is named, so that a start
// without one ends as quickly as it always did.
bool worthWarmingUp(const char* x11Display, const char* waylandDisplay);

class DriverWarmUp {
 public:
  DriverWarmUp() = default;
  // Waits for the thread: nothing is left running.
  ~DriverWarmUp();
  DriverWarmUp(const DriverWarmUp&) = delete;
  DriverWarmUp& operator=(const DriverWarmUp&) = delete;

  // Starts the warm-up on its own thread (once; later calls do nothing). Without a thread to
  // spare nothing happens: the window loads the driver itself.
  void start();
  // Waits until the warm-up is over; true when it loaded a driver. Must come before this
  // thread's own first EGL call, so that the two never meet inside the driver.
  bool finish();

 private:
  std::thread _thread;
  bool _started = false;
  // Written by the thread, read only after it was joined.
  bool _warmed = false;
};

}  // namespace eng
