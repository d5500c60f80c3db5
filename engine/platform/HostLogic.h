// The host's decisions that need no window: window fitting, touch points, key codes, frame time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

// A whole number of window pixels (= points).
struct PixelSize {
  int width = 0, height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

// The window as asked for, shrunk to fit the space the display offers while keeping its own
// width-to-height ratio; a window that fits, or an empty display, is left as asked.
PixelSize fitWindowToDisplay(PixelSize requested, PixelSize available);

// A rectangle of window pixels, origin top-left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// The game's portrait shape: 3 wide to 4 high, whatever the window.
inline constexpr int ViewRatioWidth = 3;
inline constexpr int ViewRatioHeight = 4;
// Below this the game is too small to touch; the host says so once and draws on regardless.
inline constexpr PixelSize SmallestPlayableView{120, 160};

// The largest 3:4 portrait view that fits the window, centred, the rest left as bars; at least
// one pixel each way so that a sliver of a window still has a view to draw.
PixelRect portraitView(PixelSize window);
// Whether a window this size gives a view too small to play.
bool isTooSmallToPlay(PixelSize window);

// A window pixel (origin top-left, y down) in the game's points (origin bottom-left, y up) of
// a game `game` points large drawn scaled into `view`; nullopt outside the view, where a touch
// goes nowhere.
std::optional<Vec2> toViewPoint(float x, float yDown, const PixelRect& view, Size game);
// The same point kept inside the view (a finger dragged out over the bars stays at the edge).
Vec2 toViewPointClamped(float x, float yDown, const PixelRect& view, Size game);

// The SDL video driver to ask for, from the environment (each may be null); empty lets SDL
// choose. With no desktop session SDL would settle for its invisible offscreen driver, after a
// Wayland probe that prints to stderr, so then only the console's own driver is worth a try.
std::string chooseVideoDriver(const char* askedDriver, const char* x11Display,
                              const char* waylandDisplay);
// Drivers that show nothing to a player; fine for tests that ask for them by name.
bool isInvisibleVideoDriver(const char* driver);

// A point of the window's own system (origin top-left, y down) in window points (origin
// bottom-left, y up).
Vec2 toWindowPoint(float x, float yDown, int windowHeight);

// F11, or Enter with Alt: the host switches fullscreen, the game never sees the key.
bool isFullscreenKey(int platformKey, int modifiers);

// The engine's key code for a platform key: every "go back" key is the back key.
int engineKeyCode(int platformKey);

// The frame time the game gets: measured time, never negative, at most the director's longest
// frame so that a stall (a dragged window, a debugger) cannot throw objects across the screen.
double clampFrameTime(double measured);

// Keeps frames on a steady beat: each frame is due one interval after the previous one was
// due, so the rounding of every wait never adds up to a faster or slower game; after a stall
// the beat starts again from now instead of rushing frames to catch up.
class FramePacer {
 public:
  // A frame has just been drawn at `now` (seconds): how long to wait before the next one.
  double frameDone(double now, double interval);
  // The next frame starts a new beat (after the loop stood still).
  void restart() { _started = false; }

 private:
  bool _started = false;
  double _due = 0;
};

// Gives each finger on the screen a small touch id (the mouse keeps id 0), reused once free.
class FingerIds {
 public:
  // The id for a finger that just went down at a point.
  int press(int64_t finger, Vec2 point);
  // The id of a finger already down (its point updated), or -1.
  int move(int64_t finger, Vec2 point);
  // Frees the finger's id; returns it, or -1 for a finger not down.
  int lift(int64_t finger);
  // Frees every id, telling each with the finger's last point (to cancel those touches).
  void liftAll(const std::function<void(int id, Vec2 last)>& lifted);
  std::size_t down() const { return _down.size(); }

 private:
  struct Entry {
    int64_t finger;
    int id;
    Vec2 last;
  };
  std::vector<Entry> _down;
};

}  // namespace eng
