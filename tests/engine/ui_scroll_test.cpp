// The scroll view: offset limits, the scroll distance, fling, bounce, glides and clipping,
// all in fixed frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;

namespace enginetest {
namespace {

using Dir = ScrollView::Direction;

// Scripts fingers and frames against a scroll view and checks the content offset, zoom and touch
// state that result. The view helper builds a view of fixed size and place, drag and framesToRest
// move the finger and wait for the content to settle, and this delegate counts the notifications.
// Table-driven tests call startEngine for each case, so no glide, touch or node carries over from
// the case before. Offsets are zero or negative for content larger than the view: 0 shows its left
// and bottom ends, and the minimum shows its right and top ends.
struct Counter : ScrollViewDelegate {
  int scrolls = 0;
  int zooms = 0;
  void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
  void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

class ScrollViewTest : public EngineFixture {
 protected:
  // A 300x400 view at (100, 100) over content of `content`.
  ScrollView* view(Size content, Dir direction) {
    // The view covers x from 100 to 400 and y from 100 to 500 in window points, and the touch
    // positions in the tests rely on this. The delegate is set last, so the setup calls before it
    // are not counted.
    ScrollView* v = add(ScrollView::create({300, 400}));
    v->setPosition(100, 100);
    v->setDirection(direction);
    v->setContainerSize(content);
    v->setDelegate(&counter);
    return v;
  }
  // Down at `from`, then `steps` equal moves to `to`, one per frame.
  void drag(Vec2 from, Vec2 to, int steps) {
    // Leaves the finger down at `to`, so the caller decides whether the touch ends, rests or is
    // cancelled. From (250, 200) to (280, 220) in 2 steps gives moves to (265, 210) and (280,
    // 220).
    touchDown(from);
    for (int i = 1; i <= steps; ++i) touchMove(from + (to - from) * (float(i) / float(steps)));
  }
  // Frames until the view is still (no glide and no change), at most `limit`.
  int framesToRest(ScrollView* v, int limit) {
    // Counts the first frame without change as well, so a view that is already still returns 1. A
    // result of limit + 1 means it never came to rest, which fails any bound up to the limit.
    for (int n = 1; n <= limit; ++n) {
      Vec2 before = v->getContentOffset();
      step();
      if (!v->isAnimatingOffset() && v->getContentOffset() == before) return n;
    }
    return limit + 1;
  }

  Counter counter;
};

// The minimum is the view size minus the zoomed content size on each axis: 400 - 1000 is -600, and
// at zoom 2 it is 300 - 600 = -300 and 400 - 2000 = -1600. Content smaller than the view gives a
// positive minimum, above the maximum of 0.
TEST_F(ScrollViewTest, OffsetLimitsFollowTheContentAndItsZoom) {
  struct Case {
    Size content;
    float zoom;
    Vec2 min;
  } cases[] = {
      {{300, 1000}, 1, {0, -600}},
      {{900, 400}, 1, {-600, 0}},
      {{300, 1000}, 2, {-300, -1600}},
      {{100, 100}, 1, {200, 300}},  // smaller than the view
  };
  for (const Case& c : cases) {
    startEngine(Director::DefaultWinSize);
    ScrollView* v = view(c.content, Dir::Both);
    // Raised before the zoom is set, because the zoom is held within the maximum scale and 2 has
    // to get through.
    v->setMaxScale(4);
    v->setZoomScale(c.zoom);
    EXPECT_EQ(v->minContainerOffset(), c.min);
    EXPECT_EQ(v->maxContainerOffset(), Vec2());
  }
}

// For the 100x100 content the limits cross: the minimum is (200, 300) and the maximum (0, 0). The
// two axes then settle differently, x on its maximum 0 and y on its minimum 300.
TEST_F(ScrollViewTest, WithoutBounceTheOffsetStaysWithinItsLimits) {
  struct Case {
    Size content;
    Vec2 asked, got;
  } cases[] = {
      {{300, 1000}, {0, 50}, {0, 0}},        {{300, 1000}, {0, -900}, {0, -600}},
      {{300, 1000}, {-40, -200}, {0, -200}}, {{900, 400}, {-1898, 0}, {-600, 0}},
      {{100, 100}, {50, 50}, {0, 300}},  // short content sits at the left and the top
  };
  for (const Case& c : cases) {
    startEngine(Director::DefaultWinSize);
    ScrollView* v = view(c.content, Dir::Both);
    v->setBounceable(false);
    v->setContentOffset(c.asked);
    EXPECT_EQ(v->getContentOffset(), c.got);
  }
}

// Only the part of a move along the view's direction counts, so 30 points sideways do nothing in a
// vertical view. With both directions the length counts: (5, 5) is about 7.07 points long and
// passes.
TEST_F(ScrollViewTest, MoveCountsAsAScrollFromSevenPointsAlongTheDirection) {
  struct Case {
    Dir direction;
    Vec2 move;
    bool scrolls;
  } cases[] = {
      {Dir::Vertical, {0, 6.9f}, false}, {Dir::Vertical, {0, 7}, true},
      {Dir::Vertical, {30, 0}, false},   {Dir::Horizontal, {-7, 0}, true},
      {Dir::Horizontal, {0, 40}, false}, {Dir::Both, {5, 5}, true},
  };
  for (const Case& c : cases) {
    startEngine(Director::DefaultWinSize);
    ScrollView* v = view({900, 1000}, c.direction);
    // Halfway between the limits of -600 and 0 on both axes, so that no end of the content can
    // hide or cause a movement.
    v->setContentOffset({-300, -300});
    Vec2 start = v->getContentOffset();
    touchDown({250, 300});
    touchMove(Vec2(250, 300) + c.move);
    EXPECT_EQ(v->isTouchMoved(), c.scrolls);
    // The move that arms the scroll does not jump the content by the threshold.
    EXPECT_EQ(v->getContentOffset(), start);
    // Moves by the same delta again. In the 6.9 case the finger is now 13.8 points from where it
    // went down and the content must still not move, so small moves do not add up to the
    // threshold.
    touchMove(Vec2(250, 300) + c.move * 2);
    EXPECT_EQ(!(v->getContentOffset() == start), c.scrolls);
    touchUp(Vec2(250, 300) + c.move * 2);
    EXPECT_FALSE(v->isDragging());
  }
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAlongItsDirectionOnly) {
  ScrollView* v = view({300, 1000}, Dir::Vertical);
  v->setContentOffset({0, -600});
  drag({250, 200}, {280, 220}, 2);  // first step arms, second moves by its own delta
  EXPECT_TRUE(v->isDragging());
  // Each step is (15, 10). The second one raises y from -600 to -590, and the 30 points the finger
  // travelled sideways leave x at 0.
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -590));
  EXPECT_GT(counter.scrolls, 0);
}

TEST_F(ScrollViewTest, ReleasedFlingSlowsDownAndStopsTheSameWayEveryTime) {
  std::vector<std::vector<float>> runs;
  for (int run = 0; run < 2; ++run) {
    startEngine(Director::DefaultWinSize);
    ScrollView* v = view({300, 3000}, Dir::Vertical);
    // -2600 is the minimum, 400 - 3000, so an upward fling has the whole length of the content to
    // slow down in.
    v->setContentOffset({0, -2600});
    drag({250, 150}, {250, 250}, 5);
    touchUp({250, 250});
    std::vector<float> ys;
    for (int i = 0; i < 200; ++i) {
      ys.push_back(v->getContentOffset().y);
      step();
    }
    runs.push_back(ys);
    // It kept going after the release, ever slower, and came to rest.
    ASSERT_GT(ys[1], ys[0]);
    EXPECT_LT(ys[2] - ys[1], ys[1] - ys[0]);
    EXPECT_EQ(ys[199], ys[198]);
  }
  // Compares the floats exactly: in fixed frames, equal input has to give equal offsets in every
  // one of the 200 samples.
  EXPECT_EQ(runs[0], runs[1]);
}

// A release throws the content only while the finger is still travelling fast: a slow drag, or
// a fast one that came to rest before letting go, leaves the content where the finger put it.
TEST_F(ScrollViewTest, OnlyAFingerStillMovingFastFlings) {
  struct Case {
    const char* name;
    float stepPoints;  // per frame, 20 frames
    int restFrames;    // before the release
    bool flings;
  } cases[] = {
      {"fast", 20, 0, true},
      {"fast, then a short pause", 20, 5, true},
      {"fast, then a rest", 20, 12, false},
      {"slow", 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startEngine(Director::DefaultWinSize);
    ScrollView* v = view({300, 3000}, Dir::Vertical);
    // Leaves room both ways. The fast drag covers 400 points and stays short of the limits -2600
    // and 0, so movement after the release can only come from a fling and not from a bounce.
    v->setContentOffset({0, -2000});
    Vec2 from{250, 150};
    Vec2 to = from + Vec2(0, c.stepPoints * 20);
    drag(from, to, 20);
    step(c.restFrames);
    touchUp(to);
    // Taken right after the release and before another frame runs, so any later difference is
    // motion the view made by itself.
    Vec2 released = v->getContentOffset();
    step(30);
    EXPECT_EQ(v->getContentOffset() != released, c.flings);
  }
}

TEST_F(ScrollViewTest, ContentPulledPastAnEndBouncesBackWithinAFewFrames) {
  struct Case {
    Vec2 from, to;
    Vec2 rest;
  } cases[] = {
      {{250, 150}, {250, 400}, {0, 0}},     // dragged up past the bottom end
      {{250, 400}, {250, 150}, {0, -600}},  // dragged down past the top end
  };
  for (const Case& c : cases) {
    startEngine(Director::DefaultWinSize);
    ScrollView* v = view({300, 1000}, Dir::Vertical);
    // The resting offset is both the starting point and the expected end. The drag goes 250 points
    // past that limit's side, so the content has to come back to exactly this value.
    v->setContentOffset(c.rest);
    drag(c.from, c.to, 5);
    touchUp(c.to);
    EXPECT_NE(v->getContentOffset(), c.rest);
    int frames = framesToRest(v, 60);
    EXPECT_LE(frames, 30);
    EXPECT_EQ(v->getContentOffset(), c.rest);
  }
}

// Makes the same pull as the first bounce case but ends it with a cancel instead of a release. The
// view must still bring the content back to its limit and forget the finger.
TEST_F(ScrollViewTest, CancelledDragDoesNotStrandTheContent) {
  ScrollView* v = view({300, 1000}, Dir::Vertical);
  drag({250, 150}, {250, 400}, 5);
  touchCancel({250, 400});
  EXPECT_LE(framesToRest(v, 60), 30);
  EXPECT_EQ(v->getContentOffset(), Vec2());
  EXPECT_EQ(v->getTouchCount(), 0u);
}

TEST_F(ScrollViewTest, GlideArrivesInTheFirstFrameItsDurationHasPassed) {
  struct Case {
    float duration;
    int frames;
  } cases[] = {{0.5f, 30}, {ScrollView::BounceDuration, 9}, {1.0f / 60.0f, 1}};
  for (const Case& c : cases) {
    startEngine(Director::DefaultWinSize);
    ScrollView* v = view({300, 1000}, Dir::Vertical);
    v->setContentOffsetInDuration({0, -600}, c.duration);
    // Stops one frame short of arrival: 0.5 s is 30 frames, so 29 run here and the glide must
    // still be under way.
    step(c.frames - 1);
    EXPECT_TRUE(v->isAnimatingOffset());
    EXPECT_GT(v->getContentOffset().y, -600);
    // The one-frame glide has not run at all yet and still stands at 0, so its bound is 1. Longer
    // glides must already have left 0.
    EXPECT_LT(v->getContentOffset().y, c.frames > 1 ? 0.0f : 1.0f);
    step();
    EXPECT_FALSE(v->isAnimatingOffset());
    EXPECT_EQ(v->getContentOffset(), Vec2(0, -600));
  }
}

TEST_F(ScrollViewTest, FingerCatchesAGlideAndANewOffsetReplacesIt) {
  ScrollView* v = view({300, 1000}, Dir::Vertical);
  v->setContentOffsetInDuration({0, -600}, 1.0f);
  step(10);
  v->setContentOffset({0, -100});
  // The replaced glide would have needed only 50 more frames, so 60 are enough to show that it no
  // longer pulls the content towards -600.
  step(60);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -100));

  v->setContentOffsetInDuration({0, -600}, 1.0f);
  step(10);
  touchDown({250, 300});
  // The finger stays down from here on. The offset it caught must hold for longer than the glide
  // had left.
  Vec2 caught = v->getContentOffset();
  step(60);
  EXPECT_FALSE(v->isAnimatingOffset());
  EXPECT_EQ(v->getContentOffset(), caught);
}

// The view spans x 100 to 400 and y 100 to 500, so 99 lies just left of it and 501 just above. A
// hidden parent counts as much as a hidden view. An accepted finger sets isDragging at once,
// before it has moved.
TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideItsVisibleView) {
  struct Case {
    Vec2 at;
    bool hideView, hideParent;
    bool claimed;
  } cases[] = {
      {{250, 300}, false, false, true},  {{99, 300}, false, false, false},
      {{250, 501}, false, false, false}, {{250, 300}, true, false, false},
      {{250, 300}, false, true, false},
  };
  for (const Case& c : cases) {
    startEngine(Director::DefaultWinSize);
    Node* parent = add(Node::create());
    ScrollView* v = add(ScrollView::create({300, 400}), parent);
    v->setPosition(100, 100);
    v->setVisible(!c.hideView);
    parent->setVisible(!c.hideParent);
    touchDown(c.at);
    EXPECT_EQ(v->getTouchCount(), c.claimed ? 1u : 0u);
    EXPECT_EQ(v->isDragging(), c.claimed);
  }
}

TEST_F(ScrollViewTest, ContentIsClippedToTheViewOnScreen) {
  Node* holder = add(Node::create());
  holder->setPosition(50, 20);
  ScrollView* v = add(ScrollView::create({300, 400}), holder);
  v->setPosition(100, 100);
  v->setScale(0.5f);
  // Drawing is what fills the render queue, so the commands can only be read afterwards.
  director()->drawScene();
  bool found = false;
  for (const RenderCommand& cmd : director()->getRenderQueue().commands()) {
    if (cmd.kind == RenderCommand::Kind::ScissorPush) found = found || cmd.rect == v->getViewRect();
  }
  EXPECT_TRUE(found);
  // The holder's (50, 20) plus the view's (100, 100) gives the corner (150, 120), and the scale of
  // 0.5 halves 300x400 to 150x200.
  EXPECT_EQ(v->getViewRect(), Rect(150, 120, 150, 200));
}

// Two fingers pinch instead of dragging; the zoom stays within the view's limits.
TEST_F(ScrollViewTest, PinchZoomsWithinItsLimits) {
  struct Case {
    float maxScale;
    float spread;  // final finger distance over the starting one
    float zoom;
  } cases[] = {{1, 2, 1}, {3, 2, 2}, {1.5f, 2, 1.5f}};
  for (const Case& c : cases) {
    startEngine(Director::DefaultWinSize);
    // The counter belongs to the fixture and would otherwise carry zoom notifications from one
    // case into the next.
    counter = Counter();
    ScrollView* v = view({300, 1000}, Dir::Both);
    v->setMaxScale(c.maxScale);
    touchDown({200, 300}, 0);
    touchDown({300, 300}, 1);
    EXPECT_FALSE(v->isDragging());
    // The fingers start 100 points apart around x = 250. With a spread of 2 this move makes the
    // distance 150, and the next one makes it 200, for a zoom of 2. A maximum of 1.5 is reached
    // here and has to hold through the second move.
    touchMove({250 + 50 * c.spread, 300}, 1);
    touchMove({250 - 50 * c.spread, 300}, 0);
    EXPECT_FLOAT_EQ(v->getZoomScale(), c.zoom);
    // With a maximum scale of 1 the zoom cannot change, and the delegate must not hear of a zoom
    // that did not happen.
    EXPECT_EQ(counter.zooms > 0, c.zoom != 1);
    touchUp({250 + 50 * c.spread, 300}, 1);
    touchUp({250 - 50 * c.spread, 300}, 0);
    EXPECT_EQ(v->getTouchCount(), 0u);
  }
}

// Only the negative side is raised to 0 and the height stays 400. A view without width contains no
// point, so it takes no touch.
TEST_F(ScrollViewTest, NegativeViewSizeShowsNothingAndTakesNoTouch) {
  ScrollView* v = add(ScrollView::create({-300, 400}));
  EXPECT_EQ(v->getViewSize(), Size(0, 400));
  touchDown({10, 10});
  EXPECT_EQ(v->getTouchCount(), 0u);
}

}  // namespace
}  // namespace enginetest
