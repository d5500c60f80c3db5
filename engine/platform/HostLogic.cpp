/*
 * Answers the host's questions from plain numbers and strings, without touching a window. A window
 * size becomes a centred rectangle in portraitView, and the touch conversions take such a
 * rectangle to scale a point into the game. The free functions keep nothing between calls;
 * FramePacer and FingerIds do, so their results depend on the calls before.
 */
#include "engine/platform/HostLogic.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/input/KeyCode.h"

namespace eng {

namespace {
struct KeyAlias {
  int platformKey;
  int engineKey;
};
// A keyboard has no back key: the keys a desktop player reaches for to leave a screen stand in.
constexpr KeyAlias KeyAliases[] = {
    {SDLK_ESCAPE, KeyCode::Back},
    {SDLK_BACKSPACE, KeyCode::Back},
    {SDLK_AC_BACK, KeyCode::Back},
};
constexpr const char* InvisibleVideoDrivers[] = {"offscreen", "dummy", "evdev"};
constexpr const char* ConsoleVideoDriver = "kmsdrm";

// A variable set to the empty string counts as unset.
bool isSet(const char* value) { return value && *value; }
}  // namespace

std::string chooseVideoDriver(const char* askedDriver, const char* x11Display,
                              const char* waylandDisplay) {
  if (isSet(askedDriver) || isSet(x11Display) || isSet(waylandDisplay)) return {};
  return ConsoleVideoDriver;
}

bool isInvisibleVideoDriver(const char* driver) {
  if (!driver) return true;
  for (const char* invisible : InvisibleVideoDrivers) {
    if (std::strcmp(driver, invisible) == 0) return true;
  }
  return false;
}

PixelSize fitWindowToDisplay(PixelSize requested, PixelSize available) {
  if (requested.width <= 0 || requested.height <= 0) return requested;
  if (available.width <= 0 || available.height <= 0) return requested;
  if (requested.width <= available.width && requested.height <= available.height) return requested;
  // Whole-number arithmetic: a float scale lands a pixel short on exact ratios.
  const int64_t rw = requested.width, rh = requested.height;
  const int64_t aw = available.width, ah = available.height;
  // Cross-multiplying compares the two ratios without dividing, in 64 bits so that the products
  // cannot overflow. 768x1024 into 1920x1000: 768000 is below 1966080, so height is the limit and
  // the width becomes 768000 / 1024 = 750.
  if (rw * ah >= rh * aw) return {available.width, std::max(1, int(rh * aw / rw))};
  return {std::max(1, int(rw * ah / rh)), available.height};
}

PixelRect portraitView(PixelSize window) {
  const int64_t w = std::max(1, window.width), h = std::max(1, window.height);
  // Full width is tried first, full height when that is too tall: 1280x720 would need 1706 rows,
  // so the view is 540x720 at x = 370.
  int64_t viewW = w, viewH = w * ViewRatioHeight / ViewRatioWidth;
  if (viewH > h) {
    viewH = h;
    viewW = h * ViewRatioWidth / ViewRatioHeight;
  }
  // In a window one pixel high the width rounds down to 0.
  viewW = std::max<int64_t>(1, viewW);
  viewH = std::max<int64_t>(1, viewH);
  return {int((w - viewW) / 2), int((h - viewH) / 2), int(viewW), int(viewH)};
}

bool isTooSmallToPlay(PixelSize window) {
  const PixelRect view = portraitView(window);
  return view.width < SmallestPlayableView.width || view.height < SmallestPlayableView.height;
}

namespace {
Vec2 scaledToGame(float viewX, float viewYUp, const PixelRect& view, Size game) {
  const float sx = view.width > 0 ? game.width / float(view.width) : 1.0f;
  const float sy = view.height > 0 ? game.height / float(view.height) : 1.0f;
  return {viewX * sx, viewYUp * sy};
}
}  // namespace

std::optional<Vec2> toViewPoint(float x, float yDown, const PixelRect& view, Size game) {
  const float left = float(view.x), top = float(view.y);
  // The left and top edges belong to the view, the right and bottom ones do not. Negating the
  // whole test also turns NaN away.
  if (!(x >= left && x < left + float(view.width) && yDown >= top &&
        yDown < top + float(view.height))) {
    return std::nullopt;
  }
  return scaledToGame(x - left, top + float(view.height) - yDown, view, game);
}

Vec2 toViewPointClamped(float x, float yDown, const PixelRect& view, Size game) {
  const float left = float(view.x), top = float(view.y);
  // Here the far edges count as inside, so a result can equal the game's full width or height.
  const float cx = std::clamp(x, left, left + float(view.width));
  const float cy = std::clamp(yDown, top, top + float(view.height));
  return scaledToGame(cx - left, top + float(view.height) - cy, view, game);
}

Vec2 toWindowPoint(float x, float yDown, int windowHeight) {
  return {x, static_cast<float>(windowHeight) - yDown};
}

bool isFullscreenKey(int platformKey, int modifiers) {
  if (platformKey == SDLK_F11) return true;
  const bool enter = platformKey == SDLK_RETURN || platformKey == SDLK_KP_ENTER;
  return enter && (modifiers & KMOD_ALT) != 0;
}

int engineKeyCode(int platformKey) {
  for (const KeyAlias& alias : KeyAliases) {
    if (alias.platformKey == platformKey) return alias.engineKey;
  }
  return platformKey;
}

double clampFrameTime(double measured) {
  // Negated so that NaN, which fails every comparison, gives 0 too.
  if (!(measured > 0.0)) return 0.0;
  const double longest = Director::MaxFrameTime;
  return measured < longest ? measured : longest;
}

double FramePacer::frameDone(double now, double interval) {
  if (!_started) {
    _started = true;
    _due = now;
  }
  // With an interval of 0.016, frames done at 0 and 0.020 wait 0.016 and then 0.012, as the second
  // is due at 0.032.
  _due += interval;
  if (_due < now) _due = now;
  return _due - now;
}

int FingerIds::press(int64_t finger, Vec2 point) {
  // A finger already down keeps its id and only has its point updated.
  int existing = move(finger, point);
  if (existing >= 0) return existing;
  int id = 1;
  // Entries are not sorted by id, so each new candidate is checked against the whole list again.
  // With 1 and 3 taken, the result is 2.
  for (bool taken = true; taken;) {
    taken = false;
    for (const Entry& e : _down) {
      if (e.id == id) {
        taken = true;
        ++id;
        break;
      }
    }
  }
  _down.push_back({finger, id, point});
  return id;
}

int FingerIds::move(int64_t finger, Vec2 point) {
  for (Entry& e : _down) {
    if (e.finger == finger) {
      e.last = point;
      return e.id;
    }
  }
  return -1;
}

int FingerIds::lift(int64_t finger) {
  for (auto it = _down.begin(); it != _down.end(); ++it) {
    if (it->finger == finger) {
      int id = it->id;
      _down.erase(it);
      return id;
    }
  }
  return -1;
}

void FingerIds::liftAll(const std::function<void(int id, Vec2 last)>& lifted) {
  // The list is emptied before the callbacks run, so one that presses or lifts a finger cannot
  // disturb this loop.
  std::vector<Entry> down;
  down.swap(_down);
  for (const Entry& e : down) lifted(e.id, e.last);
}

}  // namespace eng
