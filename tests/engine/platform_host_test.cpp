/*
 * Checks the host's calculations as plain values, without opening a window: sizes, coordinates,
 * key codes, driver choice, frame timing and finger ids. Most tests walk a table of inputs and
 * expected results. The frame pacer and the finger ids carry state from call to call, so in their
 * tests the order of the calls is part of what is checked.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <map>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/platform/HostLogic.h"

namespace {

using eng::PixelSize;

TEST(WindowFit, ShrinksToTheDisplayKeepingThePortraitShape) {
  struct Case {
    PixelSize requested;
    PixelSize display;
    PixelSize expected;
  };
  // The side that would overflow the display sets the scale, and the other side is rounded down.
  // On 1366x738 the height decides: 768 * 738 / 1024 = 553.5 gives 553. On 1024x1400 the width
  // decides: 2048 * 1024 / 1536 = 1365.3 gives 1365.
  const Case cases[] = {
      {{768, 1024}, {1920, 1080}, {768, 1024}},  // fits
      {{768, 1024}, {768, 1024}, {768, 1024}},   // exactly fits
      {{768, 1024}, {1366, 738}, {553, 738}},    // short laptop screen: height decides
      {{768, 1024}, {600, 2000}, {600, 800}},    // narrow display: width decides
      {{600, 800}, {1024, 700}, {525, 700}},    {{1536, 2048}, {1024, 1400}, {1024, 1365}},
      {{768, 1024}, {0, 0}, {768, 1024}},  // display unknown: left as asked
  };
  for (const Case& c : cases) {
    PixelSize got = eng::fitWindowToDisplay(c.requested, c.display);
    EXPECT_EQ(got, c.expected) << c.requested.width << "x" << c.requested.height << " on "
                               << c.display.width << "x" << c.display.height << " gave "
                               << got.width << "x" << got.height;
    if (c.display.width > 0 && !(got == c.requested)) {
      double asked = double(c.requested.width) / c.requested.height;
      double given = double(got.width) / got.height;
      // One pixel of width changes the ratio by 1 / height, so this tolerance allows for the
      // rounding down and no more.
      EXPECT_NEAR(given, asked, 1.0 / got.height) << "shape kept within a pixel";
      EXPECT_TRUE(got.width <= c.display.width && got.height <= c.display.height);
    }
  }
}

TEST(TouchPoints, WindowRowsFlipToABottomLeftOrigin) {
  struct Case {
    float x, yDown;
    int height;
    float expectX, expectY;
  };
  // Only y changes, to height minus yDown: a point 256 below the top of a 1024 high window lies
  // 768 above its bottom.
  const Case cases[] = {
      {0, 0, 1024, 0, 1024},      // top-left corner
      {767, 1024, 1024, 767, 0},  // bottom edge
      {384, 256, 1024, 384, 768},
      {10.5f, 100, 600, 10.5f, 500},
  };
  for (const Case& c : cases) {
    eng::Vec2 p = eng::toWindowPoint(c.x, c.yDown, c.height);
    EXPECT_FLOAT_EQ(p.x, c.expectX);
    EXPECT_FLOAT_EQ(p.y, c.expectY);
  }
}

TEST(KeyCodes, EveryGoBackKeyIsTheBackKeyAndOthersKeepTheirCode) {
  struct Case {
    int sdlKey;
    int engineKey;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, eng::KeyCode::Back},
      {SDLK_BACKSPACE, eng::KeyCode::Back},
      {SDLK_AC_BACK, eng::KeyCode::Back},
      {SDLK_a, SDLK_a},
      {SDLK_SPACE, SDLK_SPACE},
      {SDLK_RETURN, SDLK_RETURN},
      {SDLK_LEFT, SDLK_LEFT},
  };
  // The number itself is fixed here because expected logs spell it out as text, such as "key 6".
  EXPECT_EQ(eng::KeyCode::Back, 6);
  for (const Case& c : cases) EXPECT_EQ(eng::engineKeyCode(c.sdlKey), c.engineKey) << c.sdlKey;
}

TEST(VideoDriver, WithoutADesktopSessionOnlyTheConsoleIsTried) {
  struct Case {
    const char* asked;
    const char* x11;
    const char* wayland;
    const char* chosen;
  };
  // The console driver is the answer only when no driver was asked for and neither an X11 nor a
  // Wayland display is named. Any one of the three is enough to rule it out.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "kmsdrm"}, {"", "", "", "kmsdrm"},
      {nullptr, ":0", nullptr, ""},          {nullptr, nullptr, "wayland-0", ""},
      {"offscreen", nullptr, nullptr, ""},   {"x11", ":1", nullptr, ""},
  };
  for (const Case& c : cases) {
    // A null char pointer must not be streamed, so the message shows a dash in its place.
    EXPECT_EQ(eng::chooseVideoDriver(c.asked, c.x11, c.wayland), c.chosen)
        << (c.asked ? c.asked : "-") << " " << (c.x11 ? c.x11 : "-") << " "
        << (c.wayland ? c.wayland : "-");
  }
  for (const char* invisible : {"offscreen", "dummy"})
    EXPECT_TRUE(eng::isInvisibleVideoDriver(invisible));
  for (const char* visible : {"x11", "wayland", "kmsdrm"})
    EXPECT_FALSE(eng::isInvisibleVideoDriver(visible));
}

TEST(FrameTime, MeasuredTimeIsClampedToAStep) {
  struct Case {
    double measured, expected;
  };
  // The result stays between 0 and 0.1 seconds. A long stall such as 30 seconds counts as one step
  // of 0.1, while negative time and NaN count as no time at all.
  const Case cases[] = {
      {1.0 / 60, 1.0 / 60}, {0.1, 0.1},   {0.25, 0.1}, {30.0, 0.1},
      {0.0, 0.0},           {-0.01, 0.0}, {NAN, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(eng::clampFrameTime(c.measured), c.expected, 1e-7) << c.measured;
}

TEST(FramePacer, FramesKeepTheBeatWhateverEachFrameCost) {
  constexpr double Beat = 1.0 / 60;
  eng::FramePacer pacer;
  // Frame costs and the lateness of the waits vary; the frames still start on the beat.
  const double costs[] = {0.002, 0.010, 0.0165, 0.001, 0.004};
  const double lateness[] = {0.0009, 0.0, 0.0004, 0.0009, 0.0002};
  // The beat is set by the end of the first frame.
  const double first = 100.0 + costs[0];
  double start = 100.0;
  for (int frame = 0; frame < 5; ++frame) {
    // The pacer is told when a frame ended and returns how long to wait. The first wait is a full
    // beat; the second frame starts 0.9 ms late and costs 10 ms, so its wait is 16.67 - 10.9 =
    // 5.77 ms.
    double wait = pacer.frameDone(start + costs[frame], Beat);
    EXPECT_NEAR(start + costs[frame] + wait, first + (frame + 1) * Beat, 1e-9) << frame;
    // The lateness moves the next start but not the expected beat, so a pacer that added up late
    // waits would fail here.
    start = start + costs[frame] + wait + lateness[frame];
  }
  // A frame that took longer than a beat is followed at once, and the beat restarts there
  // rather than owing frames.
  double slow = start + 0.5;
  // Half a second is about 30 beats. None of them is made up for: a frame that ends 1 ms later
  // waits a whole beat less that 1 ms.
  EXPECT_DOUBLE_EQ(pacer.frameDone(slow, Beat), 0.0);
  EXPECT_NEAR(pacer.frameDone(slow + 0.001, Beat), Beat - 0.001, 1e-9);
  // After the loop stood still the beat starts from the frame drawn now.
  pacer.restart();
  EXPECT_NEAR(pacer.frameDone(500.0, Beat), Beat, 1e-9);
}

TEST(FingerIds, FingersGetSmallIdsApartFromTheMouseAndReuseFreedOnes) {
  eng::FingerIds ids;
  // The platform's finger numbers may exceed 32 bits or be negative, so they can't serve as touch
  // ids themselves. The ids handed out start at 1.
  const int64_t a = 0x7fff00000001, b = 42, c = -5;
  EXPECT_EQ(ids.press(a, {1, 1}), 1);
  EXPECT_EQ(ids.press(b, {2, 2}), 2);
  EXPECT_EQ(ids.press(a, {3, 3}), 1) << "a finger already down keeps its id";
  EXPECT_EQ(ids.move(b, {4, 4}), 2);
  // A finger that is not down gives -1, both for a move and for a second lift.
  EXPECT_EQ(ids.move(c, {5, 5}), -1);
  EXPECT_EQ(ids.lift(a), 1);
  EXPECT_EQ(ids.lift(a), -1);
  EXPECT_EQ(ids.press(c, {6, 6}), 1) << "the lowest free id is reused";
  // Ids 1 and 2 are taken by c and b at this point, so a gets 3 and not the 1 it had before.
  EXPECT_EQ(ids.press(a, {7, 7}), 3);

  std::map<int, eng::Vec2> cancelled;
  // Every finger still down is reported with its last known point: b with the (4, 4) it moved to,
  // not the (2, 2) where it was pressed.
  ids.liftAll([&](int id, eng::Vec2 last) { cancelled[id] = last; });
  EXPECT_EQ(ids.down(), 0u);
  const std::map<int, eng::Vec2> expected = {{1, {6, 6}}, {2, {4, 4}}, {3, {7, 7}}};
  EXPECT_EQ(cancelled, expected);
}

}  // namespace

namespace {

using eng::PixelRect;

TEST(PortraitView, TheLargestCentredThreeByFourViewWithBarsAroundIt) {
  struct Case {
    PixelSize window;
    PixelRect expected;
  };
  // The view takes the full height or the full width, whichever leaves it inside the window, and
  // is then centred. For 1920x1080 the width is 1080 * 3 / 4 = 810 and the left bar (1920 - 810) /
  // 2 = 555. For 768x1400 the height is 1024 and the bar 188.
  const Case cases[] = {
      {{1920, 1080}, {555, 0, 810, 1080}},   // landscape fullscreen: bars left and right
      {{768, 1024}, {0, 0, 768, 1024}},      // the game's own shape: no bars
      {{768, 1400}, {0, 188, 768, 1024}},    // tall: bars above and below
      {{1300, 600}, {425, 0, 450, 600}},     // resized wide
      {{1366, 768}, {395, 0, 576, 768}},     // laptop, maximised
      {{601, 800}, {0, 0, 600, 800}},        // an odd pixel goes to the bar
      {{600, 40}, {285, 0, 30, 40}},         // a sliver still has a view
      {{1, 1}, {0, 0, 1, 1}},
      {{0, 0}, {0, 0, 1, 1}},                // no window yet: never an empty view
  };
  for (const Case& c : cases) {
    PixelRect got = eng::portraitView(c.window);
    EXPECT_EQ(got, c.expected) << c.window.width << "x" << c.window.height << " gave " << got.x
                               << "," << got.y << " " << got.width << "x" << got.height;
    // A 0x0 window still yields a 1x1 view, so the limit can't be less than 1.
    EXPECT_LE(got.x + got.width, std::max(1, c.window.width));
    EXPECT_LE(got.y + got.height, std::max(1, c.window.height));
  }
  EXPECT_TRUE(eng::isTooSmallToPlay({600, 40}));
  EXPECT_TRUE(eng::isTooSmallToPlay({100, 2000}));
  EXPECT_FALSE(eng::isTooSmallToPlay({1920, 1080}));
}

TEST(PortraitView, TouchesInsideLandInGamePointsAndTouchesOnTheBarsGoNowhere) {
  const PixelRect view{555, 0, 810, 1080};  // 1920x1080 fullscreen
  const eng::Size game{768, 1024};          // the game laid out for its first window
  struct Case {
    float x, yDown;
    bool inside;
    float gameX, gameY;
  };
  // Points are scaled from the view to the game: (1364 - 555) * 768 / 810 = 767.05. The right edge
  // is exclusive, so 555 + 810 = 1365 is already on the bar.
  const Case cases[] = {
      {555, 0, true, 0, 1024},           // the view's top-left corner
      {960, 540, true, 384, 512},        // the centre
      {1364, 1079, true, 767.05f, 0.95f},
      {554, 540, false, 0, 0},           // left bar
      {1365, 540, false, 0, 0},          // right bar
      {100, 100, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<eng::Vec2> p = eng::toViewPoint(c.x, c.yDown, view, game);
    ASSERT_EQ(p.has_value(), c.inside) << c.x << "," << c.yDown;
    // On a bar there is no point to compare, and reading the empty optional would be an error.
    if (!c.inside) continue;
    EXPECT_NEAR(p->x, c.gameX, 0.01f);
    EXPECT_NEAR(p->y, c.gameY, 0.01f);
  }
  // A finger dragged out over a bar stays at the view's edge.
  eng::Vec2 edge = eng::toViewPointClamped(10, 540, view, game);
  // Each axis is held on its own: x 10 lies left of the view and becomes 0, while y 540 is inside
  // and still maps to 512. The far edges are inclusive here, so 768 and 1024 can occur.
  EXPECT_FLOAT_EQ(edge.x, 0);
  EXPECT_FLOAT_EQ(edge.y, 512);
  edge = eng::toViewPointClamped(1900, -50, view, game);
  EXPECT_FLOAT_EQ(edge.x, 768);
  EXPECT_FLOAT_EQ(edge.y, 1024);
}

TEST(KeyCodes, FullscreenIsF11OrAltEnterOnly) {
  // Either Alt key works with either Enter key, but Enter with Ctrl does not count, nor does
  // Escape with Alt.
  EXPECT_TRUE(eng::isFullscreenKey(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(eng::isFullscreenKey(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(eng::isFullscreenKey(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(eng::isFullscreenKey(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(eng::isFullscreenKey(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(eng::isFullscreenKey(SDLK_ESCAPE, KMOD_LALT));
}

}  // namespace
