// Timers and per-frame updates: when they fire, in what order, and what callbacks may do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/FrameClock.h"
#include "tests/engine/actions_frames.h"

namespace eng {
namespace {

using test::Frames;

// Drives timers, per-frame updates and actions through counted frames and checks the frame numbers
// in which they run. The expected frames assume 60 frames a second, so 0.1 s is 6 frames. Tests
// hand their setup to Frames::step, which delivers it as input of that frame, and the callbacks
// then write f.frame() into a local log as more frames run. firesWithin turns those absolute
// numbers into distances from a start frame, so one table of cases serves timers started from
// input, from an action and from another timer. The last two tests check FrameClock's numbering on
// its own.
struct TimerCase {
  const char* name;
  float interval;
  unsigned repeat;
  float delay;
  std::vector<int> fires;  // frames after the start frame, within the first 120
};

// With no delay the first run comes one interval after the start, and repeat counts the runs after
// that one: 0.1 s with repeat 2 gives 6, 12 and 18. A delay replaces the first wait, so 0.5 s
// followed by 0.25 s gives 30, 45 and 60. A wait of zero or less means the next frame, not the
// start frame itself.
const std::vector<TimerCase>& timerCases() {
  static const std::vector<TimerCase> cases = {
      {"press-and-hold 0.1 s, stopped after 3", 0.1f, 2, 0, {6, 12, 18}},
      {"one-shot 1.5 s", 0, 0, 1.5f, {90}},
      {"one-shot next frame", 0, 0, 0, {1}},
      {"every frame, 3 extra runs", 0, 3, 0, {1, 2, 3, 4}},
      {"delay 0.5 s then every 0.25 s twice more", 0.25f, 2, 0.5f, {30, 45, 60}},
      {"every 1 s", 1, RepeatEndless, 0, {60, 120}},
      {"negative interval is every frame", -3, 1, 0, {1, 2}},
  };
  return cases;
}

// Stops at frame start + frames, however many frames have already passed since start. The log must
// come by reference, because the callbacks fill it during the run in here.
std::vector<int> firesWithin(Frames& f, int start, int frames, const std::vector<int>& log) {
  f.run(frames - (f.frame() - start));
  std::vector<int> relative;
  for (int frame : log) relative.push_back(frame - start);
  return relative;
}

TEST(SchedulerTimers, ScheduledInInputFireWhenTheirTimeHasElapsed) {
  for (const TimerCase& c : timerCases()) {
    SCOPED_TRACE(c.name);
    Frames f;
    Node* node = f.runningNode();
    std::vector<int> log;
    f.run(2);
    f.step([&] {
      node->schedule([&](float) { log.push_back(f.frame()); }, c.interval, c.repeat, c.delay, "t");
    });
    // The step leaves f on the frame that took the input, so f.frame() is the start, here 3. The
    // two frames run earlier keep relative and absolute numbers apart.
    EXPECT_EQ(firesWithin(f, f.frame(), 120, log), c.fires);
  }
}

TEST(SchedulerTimers, ScheduledFromCallbacksOfTheFrameCountFromIt) {
  // From an action's call (before the timers) and from another timer (among them).
  for (bool fromTimer : {false, true}) {
    for (const TimerCase& c : timerCases()) {
      SCOPED_TRACE(testing::Message() << c.name << (fromTimer ? " from a timer" : " from a call"));
      Frames f;
      Node* node = f.runningNode();
      std::vector<int> log;
      int start = -1;
      // Notes the start frame at the moment of scheduling, since the schedule call happens inside
      // a callback and not in the input step.
      auto begin = [&] {
        start = f.frame();
        node->schedule([&](float) { log.push_back(f.frame()); }, c.interval, c.repeat, c.delay,
                       "t");
      };
      f.step([&] {
        if (fromTimer)
          node->scheduleOnce([&](float) { begin(); }, 0.05f, "starter");
        else
          node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create(begin)));
      });
      f.run(3);
      // The starter is handed over in frame 1 and 0.05 s is 3 frames, so begin runs in frame 4. If
      // it had not run, start would still be -1 and the comparison below would mean nothing.
      ASSERT_EQ(start, 4);
      EXPECT_EQ(firesWithin(f, start, 120, log), c.fires);
    }
  }
}

// The timer is scheduled outside any step, before the first frame has run. Its 1.5 s are 90 frames
// counted from 0, so it fires in frame 90 and not 91.
TEST(SchedulerTimers, BeforeTheFirstFrameCountsFromFrameZero) {
  Frames f;
  Node* node = f.runningNode();
  int fired = -1;
  node->scheduleOnce([&](float) { fired = f.frame(); }, 1.5f, "logo");
  f.run(100);
  EXPECT_EQ(fired, 90);
}

// Both timers start in frame 1 and fall due together in frame 7. The first one runs, removes
// itself and also cancels the second, whose turn in the same frame has not come yet. The remaining
// frames would reveal a repeat of either.
TEST(SchedulerTimers, UnschedulingInsideACallbackIsFinal) {
  Frames f;
  Node* node = f.runningNode();
  std::vector<std::string> log;
  f.step([&] {
    node->schedule([&](float) {
      log.push_back("self@" + std::to_string(f.frame()));
      node->unschedule("self");
      node->unschedule("later");  // scheduled after this one: must not run this frame either
    }, 0.1f, "self");
    node->schedule([&](float) { log.push_back("later@" + std::to_string(f.frame())); }, 0.1f,
                   "later");
  });
  f.run(60);
  EXPECT_EQ(log, std::vector<std::string>{"self@7"});
  EXPECT_FALSE(node->isScheduled("self"));
  EXPECT_FALSE(node->isScheduled("later"));
}

TEST(SchedulerTimers, OneShotMayScheduleItsOwnKeyAgain) {
  Frames f;
  Node* node = f.runningNode();
  std::vector<int> log;
  // Captures itself by reference so that it can pass itself on, which means the variable has to
  // outlive the timer. Each run starts a new wait of 6 frames from its own frame: 7, 13, 19. The
  // third run does not reschedule, which must leave the key free.
  std::function<void(float)> again = [&](float) {
    log.push_back(f.frame());
    if (log.size() < 3) node->scheduleOnce(again, 0.1f, "again");
  };
  f.step([&] { node->scheduleOnce(again, 0.1f, "again"); });
  f.run(60);
  EXPECT_EQ(log, (std::vector<int>{7, 13, 19}));
  EXPECT_FALSE(node->isScheduled("again"));
}

TEST(SchedulerTimers, ReschedulingAKeyChangesItInsteadOfAddingOne) {
  Frames f;
  Node* node = f.runningNode();
  int calls = 0;
  f.step([&] {
    node->schedule([&](float) { ++calls; }, 1.0f, "k");
    // Adds 100 so that a run of this second callback would show in the total. The key is already
    // in use, so only the interval changes: runs fall in frames 7 and 13, the last frame of the
    // test. At the old interval of 1 s there would be none.
    node->schedule([&](float) { calls += 100; }, 0.1f, "k");
  });
  f.run(12);
  EXPECT_EQ(calls, 2);  // the first callback, at the new interval, once per 0.1 s
}

// The scheduling calls alternate between the two nodes on purpose. The timers are expected as a1,
// b1, a2, which shows that their order runs across nodes and is not grouped by node, while the
// updates and actions each keep an order of their own.
TEST(SchedulerTimers, ActionsThenUpdatesThenTimersEachInScheduleOrder) {
  class Probe : public Node {
   public:
    static Probe* create(std::vector<std::string>* log, const char* name) {
      auto* p = new Probe();
      p->_log = log;
      p->_probe = name;
      p->autorelease();
      return p;
    }
    void update(float) override { _log->push_back(std::string("update ") + _probe); }

   private:
    std::vector<std::string>* _log = nullptr;
    const char* _probe = "";
  };
  Frames f;
  std::vector<std::string> log;
  Node* parent = f.runningNode();
  Probe* b = Probe::create(&log, "b");
  Probe* a = Probe::create(&log, "a");
  parent->addChild(b);
  parent->addChild(a);
  auto note = [&](const char* what) { return [&log, what](float) { log.push_back(what); }; };
  f.step([&] {
    a->schedule(note("timer a1"), "a1");
    b->scheduleUpdate();
    b->schedule(note("timer b1"), "b1");
    a->scheduleUpdate();
    a->schedule(note("timer a2"), "a2");
    b->runAction(RepeatForever::create(CallFunc::create([&] { log.push_back("action b"); })));
    a->runAction(RepeatForever::create(CallFunc::create([&] { log.push_back("action a"); })));
  });
  // Drops whatever the scheduling frame itself logged, so that the list below describes one
  // complete frame.
  log.clear();
  f.step();
  const std::vector<std::string> expected = {"action b", "action a", "update b", "update a",
                                             "timer a1", "timer b1", "timer a2"};
  EXPECT_EQ(log, expected);
}

// The two nodes use the same key, which belongs to its node, so neither replaces the other's
// timer. One node is removed from input and the other from inside its own callback, which must
// finish normally and count exactly one run.
TEST(SchedulerTimers, RemovedOrDestroyedTargetsFireNoMore) {
  Frames f;
  Node* removed = f.runningNode();
  int removedCalls = 0, selfRemovingCalls = 0;
  Node* selfRemoving = f.runningNode();
  f.step([&] {
    removed->schedule([&](float) { ++removedCalls; }, "tick");
    removed->scheduleUpdate();
    selfRemoving->schedule([&, selfRemoving](float) {
      ++selfRemovingCalls;
      selfRemoving->removeFromParent();
    }, "tick");
  });
  f.run(3);
  f.step([&] { removed->removeFromParent(); });
  // Read after the removal frame has ended, so the check covers the 30 frames that follow it.
  const int before = removedCalls;
  f.run(30);
  EXPECT_EQ(removedCalls, before);
  EXPECT_EQ(selfRemovingCalls, 1);
}

// Scheduled in frame 1, the timer counts frames 2 to 10. The pause arrives as input of frame 11,
// before that frame's timers, and the resume in frame 51. The 30 frames of 0.5 s are therefore 9
// before the pause and 21 after it.
TEST(SchedulerTimers, PausedTargetsHoldTheirTime) {
  Frames f;
  Node* node = f.runningNode();
  int fired = -1;
  f.step([&] { node->scheduleOnce([&](float) { fired = f.frame(); }, 0.5f, "t"); });
  f.run(9);
  f.step([&] { node->pause(); });
  EXPECT_TRUE(f.scheduler().isTargetPaused(node));
  f.run(39);
  f.step([&] { node->resume(); });
  f.run(40);
  // 9 frames counted before the pause; the resume frame counts nothing; 21 more after it.
  EXPECT_EQ(fired, 51 + 21);
}

TEST(FrameClockPhases, WithoutFrameStartsWorkBetweenUpdatesBelongsToTheNextFrame) {
  FrameClock clock;
  EXPECT_EQ(clock.startFrame(), 0u);  // the start hook
  clock.beginUpdate();
  EXPECT_EQ(clock.current(), 1u);
  EXPECT_EQ(clock.startFrame(), 1u);  // a callback of frame 1
  clock.endUpdate();
  EXPECT_EQ(clock.startFrame(), 2u);  // input, delivered before the update of frame 2
  clock.beginUpdate();
  // Work started in the frame now being updated has had no time yet, while work from the frame
  // before gets the whole 0.5 passed in.
  EXPECT_DOUBLE_EQ(clock.timeSince(2, 0.5), 0.0);
  EXPECT_DOUBLE_EQ(clock.timeSince(1, 0.5), 0.5);
  clock.endUpdate();
}

// Once beginFrame is in use, it alone moves the number on: endUpdate leaves startFrame at 1 until
// the next beginFrame makes it 2. Without it, as in the test above, endUpdate already hands later
// work to the next frame.
TEST(FrameClockPhases, WithFrameStartsWorkAfterTheUpdateStaysInItsFrame) {
  FrameClock clock;
  clock.beginFrame();
  clock.beginUpdate();
  clock.endUpdate();
  EXPECT_EQ(clock.startFrame(), 1u);  // a scene switch after the update of frame 1
  clock.beginFrame();
  EXPECT_EQ(clock.startFrame(), 2u);  // input of frame 2
  clock.beginUpdate();
  EXPECT_EQ(clock.current(), 2u);
  clock.endUpdate();
}

}  // namespace
}  // namespace eng
