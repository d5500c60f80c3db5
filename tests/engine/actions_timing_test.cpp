// When actions complete, counted in fixed frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions_frames.h"

namespace eng {
namespace {

using test::Frames;

// Counts, in sixtieths of a second, how long actions keep a node busy and in which frame their
// callbacks fire. One table of durations and compositions is run through two ways of starting:
// from the input callback given to a step, and from a timer. The other tests build their own
// actions and cover starting before the first frame, degenerate durations, sequences and endless
// loops. Each test drives its own Frames object, so frame numbers begin again, and actions move on
// only when that object is stepped.
struct CompletionCase {
  const char* name;
  std::function<FiniteTimeAction*()> make;
  int frames;  // after the start frame
};

// The durations the game uses most, and the compositions that must add up without losing frames.
const std::vector<CompletionCase>& completionCases() {
  // A count is the duration times 60, rounded up to a whole frame: 0.24 s is 14.4 frames, so 15. A
  // sequence adds its parts (0.5 s and 0.25 s give 45), a repeat multiplies, and a spawn lasts as
  // long as its longest part. The table is built once for both tests, but make() builds a new
  // action on each call, so no case runs an action another has used.
  static const std::vector<CompletionCase> cases = {
      {"delay 1.5 s", [] { return DelayTime::create(1.5f); }, 90},
      {"move 0.3 s", [] { return MoveTo::create(0.3f, {100, 0}); }, 18},
      {"delay, call, fade", [] {
         return Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {}),
                                 FadeOut::create(0.25f));
       }, 45},
      {"repeat 3 x 0.1 s", [] { return Repeat::create(MoveBy::create(0.1f, {5, 0}), 3); }, 18},
      {"repeat 2 x (0.2 s + 0.3 s)", [] {
         return Repeat::create(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.3f, 2)),
                               2);
       }, 60},
      {"spawn 0.2 s and 0.5 s", [] {
         return Spawn::create(MoveBy::create(0.2f, {1, 1}), FadeTo::create(0.5f, 10));
       }, 30},
      {"eased move 1 s", [] { return EaseElasticOut::create(MoveTo::create(1, {9, 9})); }, 60},
      {"animation-length wait 0.24 s", [] { return DelayTime::create(0.24f); }, 15},
  };
  return cases;
}

// Runs frames until the node has no action left; the frame it ended in, or -1.
int framesUntilIdle(Frames& f, Node* node, int startFrame, int limit = 1000) {
  // Idleness is tested before stepping, so a node that is already idle costs no frame. The node is
  // not looked at again after the last permitted step, so ending exactly there also gives -1.
  for (int i = 0; i < limit; ++i) {
    if (node->getNumberOfRunningActions() == 0) return f.frame() - startFrame;
    f.step();
  }
  return -1;
}

TEST(ActionCompletion, StartedInInputEndsInTheFirstFrameTheDurationHasElapsed) {
  for (const CompletionCase& c : completionCases()) {
    SCOPED_TRACE(c.name);
    Frames f;
    Node* node = f.runningNode();
    f.run(3);
    // The action starts inside this frame, which adds nothing to its time: started in frame 4, the
    // 15-frame wait must end in frame 19.
    f.step([&] { node->runAction(c.make()); });
    EXPECT_EQ(framesUntilIdle(f, node, f.frame()), c.frames);
  }
}

TEST(ActionCompletion, StartedInACallbackAfterTheActionsCountsFromThatFrame) {
  for (const CompletionCase& c : completionCases()) {
    SCOPED_TRACE(c.name);
    Frames f;
    Node* node = f.runningNode();
    int startFrame = -1;
    // A timer runs after the actions of its frame, so the new action gets no step there.
    node->scheduleOnce([&](float) {
      startFrame = f.frame();
      node->runAction(c.make());
    }, 0.05f, "start");
    f.run(4);
    // 0.05 s is three frames, so the timer fires in frame 3 and run(4) goes one frame beyond it.
    // That extra frame is already part of the count, because framesUntilIdle measures from
    // startFrame and not from where it is called.
    ASSERT_EQ(startFrame, 3);
    EXPECT_EQ(framesUntilIdle(f, node, startFrame), c.frames);
  }
}

TEST(ActionCompletion, StartedBeforeTheFirstFrameCountsFromFrameZero) {
  Frames f;
  Node* node = f.runningNode();
  // No step has run yet and the counter stands at 0, so frame 1 already counts as a sixtieth of a
  // second and 1.5 s ends in frame 90.
  node->runAction(DelayTime::create(1.5f));
  EXPECT_EQ(framesUntilIdle(f, node, 0), 90);
}

TEST(ActionCompletion, ZeroAndNegativeDurationsCompleteAtOnce) {
  struct Case {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    std::function<bool(const Node*)> reachedEnd;
  };
  // A zero, negative or NaN duration must still apply the whole effect: MoveBy over -1 s moves by
  // the full (3, 4), not backwards. Nulls in a sequence are skipped, zero repeats never touch the
  // target, and four repeats of an instant move all land in one step, giving x = 4.
  const std::vector<Case> cases = {
      {"move 0", [] { return MoveTo::create(0, {40, 50}); },
       [](const Node* n) { return n->getPosition() == Vec2(40, 50); }},
      {"move by -1 s", [] { return MoveBy::create(-1, {3, 4}); },
       [](const Node* n) { return n->getPosition() == Vec2(3, 4); }},
      {"scale -2 s", [] { return ScaleTo::create(-2, 3); },
       [](const Node* n) { return n->getScaleX() == 3 && n->getScaleY() == 3; }},
      {"fade 0", [] { return FadeTo::create(0, 7); },
       [](const Node* n) { return n->getOpacity() == 7; }},
      {"rotate by NaN s", [] { return RotateBy::create(std::nanf(""), 30); },
       [](const Node* n) { return n->getRotation() == 30; }},
      {"empty sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>{}); },
       [](const Node*) { return true; }},
      {"sequence of nulls and a hide", [] {
         return Sequence::create({nullptr, Hide::create(), nullptr});
       }, [](const Node* n) { return !n->isVisible(); }},
      {"repeat 0 times", [] { return Repeat::create(MoveTo::create(1, {9, 9}), 0); },
       [](const Node* n) { return n->getPosition() == Vec2(); }},
      {"repeat 4 x instant", [] { return Repeat::create(MoveBy::create(0, {1, 0}), 4); },
       [](const Node* n) { return n->getPosition() == Vec2(4, 0); }},
      {"spawn of zero moves", [] {
         return Spawn::create(DelayTime::create(0), TintTo::create(-1, 1, 2, 3));
       }, [](const Node* n) { return n->getColor() == Color3B{1, 2, 3}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames f;
    Node* node = f.runningNode();
    // One step is all a case gets, so both completion and the end value must come from the frame
    // that starts the action.
    f.step([&] { node->runAction(c.make()); });
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(c.reachedEnd(node));
  }
}

TEST(ActionSequence, InstantsRunInTheFrameTheActionBeforeThemEnds) {
  Frames f;
  Node* node = f.runningNode();
  std::vector<std::string> events;
  // The frame number is read when the call runs, not when it is built. The label is captured by
  // value because the parameter is gone by then.
  auto note = [&](const char* what) {
    return CallFunc::create([&events, &f, what] {
      events.push_back(std::string(what) + "@" + std::to_string(f.frame()));
    });
  };
  f.step([&] {
    node->runAction(Sequence::create(note("start"), DelayTime::create(0.2f), Hide::create(),
                                     note("hidden"), MoveBy::create(0.1f, {10, 0}),
                                     note("moved"), Show::create(), note("end")));
  });
  // The start was frame 1, so this stops at frame 12, the last one before the 12-frame delay is
  // over. The next step reaches 13, where Hide and the note after it both run.
  f.run(11);
  EXPECT_TRUE(node->isVisible());
  f.step();
  EXPECT_FALSE(node->isVisible());
  f.run(30);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
  const std::vector<std::string> expected = {"start@1", "hidden@13", "moved@19", "end@19"};
  EXPECT_EQ(events, expected);
}

TEST(ActionSequence, LeftoverTimeCarriesSoLongChainsKeepToTheClock) {
  // 0.11 s is not a whole number of frames: a sequence that dropped the time past each end
  // would take 7 frames per step instead of 6.6 on average.
  constexpr float Step = 0.11f;
  constexpr int Loops = 200;
  Frames f;
  Node* node = f.runningNode();
  std::vector<int> ends;
  f.step([&] {
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(Step), CallFunc::create([&] { ends.push_back(f.frame()); })),
        Loops));
  });
  const int start = f.frame();
  f.run(int(Loops * Step * 60) + 10);
  ASSERT_EQ(ends.size(), std::size_t(Loops));
  // One step is 6.6 frames, so the first five ends fall 7, 14, 20, 27 and 33 frames after the
  // start. Dropping the leftovers would put the fifth at 35. The small amount subtracted keeps a
  // product that should be whole, such as 33, from rounding up to the next frame.
  for (int k = 1; k <= Loops; ++k) {
    // The first frame by which k steps have elapsed since the start frame.
    const int expected = start + int(std::ceil(double(k) * Step * 60 - 1e-3));
    ASSERT_EQ(ends[k - 1], expected) << "step " << k;
  }
}

TEST(ActionSequence, ForeverLoopsKeepToTheClock) {
  Frames f;
  Node* node = f.runningNode();
  int calls = 0;
  f.step([&] {
    node->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.25f))));
  });
  // The call opens each loop: frames 1, 16, 31, ... so 3600 frames hold 240 loops.
  f.run(3599);
  // Loops are 15 frames long, so call 240 comes in frame 3586 and call 241 in frame 3601. The
  // count is taken at 3600 and again one step later, so a drift of a single frame late shows.
  EXPECT_EQ(calls, 240);
  f.step();
  EXPECT_EQ(calls, 241);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST(ActionRepeat, ForeverOverAnInstantRunsOncePerFrame) {
  Frames f;
  Node* node = f.runningNode();
  int calls = 0;
  f.step([&] { node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; }))); });
  // The inner action takes no time, so a loop that repeated until the frame's time was used up
  // would never return. The starting frame makes one call and these nine make one each.
  f.run(9);
  EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace eng
