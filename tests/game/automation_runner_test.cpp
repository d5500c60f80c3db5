// The runner on small scenes: where targets are found and touched, the clock, the output
// lines of checks and script errors, the background, and the monkey's own random numbers.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "game/automation/EventLog.h"
#include "game/automation/EventTap.h"
#include "game/automation/ScriptRunner.h"
#include "game/automation/Target.h"
#include "tests/engine/EngineFixture.h"

namespace {

using automation::Target;

// Plays scripts against the fixture's scene and collects what they print in _out. Touches made by
// the runner reach the listeners of button(), whose eng::log calls come back as "log" lines with
// the script's time, so a test can compare touches and check results in one text.
class RunnerTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    eng::setLogToStderr(false);
    _tap = std::make_unique<automation::EventTap>(_log, nullptr);
    automation::RunnerHooks hooks;
    hooks.enterBackground = [this] {
      // Counted so that a test can tell whether a second "app background" calls the hook again.
      ++_backgrounds;
      director()->stopAnimation();
    };
    hooks.enterForeground = [this] { director()->startAnimation(); };
    _runner = std::make_unique<automation::ScriptRunner>(_log, hooks, 1);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, so the runner and the tap are gone before the engine
    // is torn down.
    _runner.reset();
    _tap.reset();
    eng::setLogToStderr(true);
    EngineFixture::TearDown();
  }

  // Runs the lines as a script; returns whether it ran to the end.
  bool run(const std::string& script) {
    // Lines are numbered from 1, as the expected outputs name them. A failed check does not end
    // the loop; a script error does, because runLine then returns false.
    std::istringstream in(script);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (!_runner->runLine(n, line)) return false;
    }
    return true;
  }
  eng::Node* named(const char* name, eng::Node* parent, int z = 0, int tag = -1) {
    eng::Node* node = eng::Node::create();
    node->setName(name);
    node->setTag(tag);
    parent->addChild(node, z);
    return node;
  }
  // A box that logs where each touch ended on it.
  eng::Node* button(const char* name, eng::Vec2 at, eng::Size size) {
    eng::Node* box = named(name, scene());
    box->setContentSize(size);
    box->setPosition(at);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so its end is reported here even when the finger has left
    // the box by then. The box hangs directly on the scene, which lets its bounding box be
    // compared with the touch's location as it is.
    listener->onTouchBegan = [box](eng::Touch* t, eng::Event*) {
      if (!box->getBoundingBox().containsPoint(t->getLocation())) return false;
      eng::log("down %s %.0f,%.0f", box->getName().c_str(), t->getLocation().x, t->getLocation().y);
      return true;
    };
    listener->onTouchEnded = [box](eng::Touch* t, eng::Event*) {
      eng::log("up %s %.0f,%.0f", box->getName().c_str(), t->getLocation().x, t->getLocation().y);
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, box);
    return box;
  }
  Target target(const std::string& word) {
    std::string error;
    auto t = automation::parseTarget(word, error);
    // This check does not stop the test, so a refused word falls back to an empty Target instead
    // of reading an optional without a value.
    EXPECT_TRUE(t) << error;
    return t.value_or(Target{});
  }
  std::string out() const { return _out.str(); }

  // Members are built in this order and destroyed in reverse: _log writes to _out and so has to
  // come after it.
  std::ostringstream _out;
  automation::EventLog _log{_out};
  std::unique_ptr<automation::EventTap> _tap;
  std::unique_ptr<automation::ScriptRunner> _runner;
  int _backgrounds = 0;
};

TEST_F(RunnerTest, FindsNodesInDrawingOrderParentFirst) {
  // Drawn in this order: bBack (z -1), a, bInA, cInB, tagged, bFront. The indexes count along it,
  // so b is bBack, b[1] is bInA and b[2] is bFront.
  eng::Node* a = named("a", scene(), 0, 1);
  eng::Node* bInA = named("b", a, 0, 2);
  eng::Node* cInB = named("c", bInA);
  eng::Node* bFront = named("b", scene(), 0, 3);
  eng::Node* bBack = named("b", scene(), -1, 4);  // drawn first, so found first
  eng::Node* tagged = named("", cInB, 0, 77);

  struct Case {
    const char* word;
    eng::Node* found;
  };
  // A step matches at any depth below the one before: "a/c" finds c although it is a grandchild.
  // The first match of a step is final: "b/c" settles on bBack, which has no children, and does
  // not go back to try bInA. "c#2" fails because name and tag must fit the same node.
  const Case cases[] = {
      {"b", bBack},          {"b[1]", bInA},       {"b[2]", bFront},     {"b[3]", nullptr},
      {"a/b", bInA},         {"a/c", cInB},        {"a/b/c", cInB},      {"b#3", bFront},
      {"#2", bInA},          {"#77", tagged},      {"a/#77", tagged},    {"b/c", nullptr},
      {"a/zz", nullptr},     {"zz/b", nullptr},    {"c#2", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(automation::findTarget(target(c.word), scene()), c.found) << c.word;
  }
}

TEST_F(RunnerTest, PointsAtTheCentreOfTheContentInWindowSpace) {
  eng::Node* parent = named("parent", scene());
  parent->setPosition(100, 50);
  parent->setScale(2);
  eng::Sprite* box = eng::Sprite::create();
  box->setName("box");
  box->setContentSize(eng::Size(40, 20));
  box->setPosition(10, 10);  // sprites are anchored at their centre
  parent->addChild(box);
  eng::Node* corner = named("corner", parent);
  corner->setContentSize(eng::Size(30, 10));

  struct Case {
    const char* word;
    eng::Vec2 point;
  };
  // The box's centre is (100, 50) + 2 * (10, 10) = (120, 70). The corner node's content runs from
  // its own origin, so its centre is (100, 50) + 2 * (15, 5) = (130, 60). Offsets are added in
  // window points after the parent's scale: +5,-5 gives (125, 65), not (130, 60).
  const Case cases[] = {
      {"box", {120, 70}},            {"parent/box+5,-5", {125, 65}}, {"box-20,0", {100, 70}},
      {"corner", {130, 60}},         {"@3,4", {3, 4}},               {"@3,4+1,1", {4, 5}},
  };
  for (const Case& c : cases) {
    auto p = automation::targetPoint(target(c.word), scene());
    ASSERT_TRUE(p) << c.word;
    EXPECT_NEAR(p->x, c.point.x, 1e-3) << c.word;
    EXPECT_NEAR(p->y, c.point.y, 1e-3) << c.word;
  }
}

TEST_F(RunnerTest, TouchesGoThroughTheDispatcherOneFrameEach) {
  button("left", {0, 0}, {100, 100});
  button("right", {200, 0}, {100, 100});
  // In frames: the tap takes 2 and the wait 30, so the drag starts at 32, or 0.533 s. It takes 1
  // for the press, 9 to settle, 12 for the moves and 1 for the release, and the last two commands
  // take 1 each: 57 in all.
  ASSERT_TRUE(run("tap left\nwait 0.5\ndrag left right 0.2 4\ndown @250,90\nup @250,90"));
  EXPECT_EQ(out(),
            "0.000 log down left 50,50\n"
            "0.017 log up left 50,50\n"
            "0.533 log down left 50,50\n"
            // 0.15 s to settle, then four moves over 0.2 s; the touch stays with its claimer.
            "0.900 log up left 250,50\n"
            "0.917 log down right 250,90\n"
            "0.933 log up right 250,90\n");
  EXPECT_EQ(_runner->frame(), 57);
}

TEST_F(RunnerTest, ChecksPrintOkOrWhatWasFound) {
  eng::Node* box = button("box", {10, 10}, {20, 20});
  box->setOpacity(128);
  named("hidden", box)->setVisible(false);
  // Four of these checks fail and the script still runs to its end; the failures show in the exit
  // code, 1. Checks take no frames, so the clock stays at 0.000.
  ASSERT_TRUE(run("expect box visible\n"
                  "expect box opacity 100\n"
                  "expect box/hidden shown\n"
                  "expect box at 20,20\n"
                  "expect box at 30,30 2\n"
                  "expect nothing exists\n"
                  "expect nothing missing\n"
                  "expect scene Node\n"));
  EXPECT_EQ(out(),
            "0.000 ok line 1\n"
            "0.000 fail line 2: box: expected opacity 100, found 128\n"
            "0.000 fail line 3: box/hidden: expected shown, found hidden\n"
            "0.000 ok line 4\n"
            "0.000 fail line 5: box: expected at 30,30 (within 2), found 20,20\n"
            "0.000 fail line 6: nothing: not found\n"
            "0.000 ok line 7\n"
            "0.000 ok line 8\n");
  EXPECT_EQ(_runner->exitCode(), 1);
}

TEST_F(RunnerTest, ScriptErrorsStopTheScriptWithTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // The whole output is compared, so "echo never" must leave no trace. The second row shows that a
  // comment line still counts in the numbering.
  const Case cases[] = {
      {"wait 0.1\ntap nowhere\necho never", "0.100 error line 2: no node nowhere in the running scene (Scene)\n"},
      {"# fine\njump 3\necho never", "0.000 error line 2: unknown command \"jump\"\n"},
      {"wait 1x\necho never", "0.000 error line 1: bad wait \"1x\" (want seconds >= 0)\n"},
      {"dump ghost\necho never", "0.000 error line 1: no node ghost in the running scene (Scene)\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream text;
    automation::EventLog log(text);
    // A fresh runner for every row starts its clock at 0.000 and keeps no exit code from the row
    // before.
    automation::ScriptRunner runner(log, {}, 1);
    std::istringstream in(c.script);
    std::string line;
    bool ranToEnd = true;
    for (int n = 1; ranToEnd && std::getline(in, line); ++n) ranToEnd = runner.runLine(n, line);
    EXPECT_FALSE(ranToEnd) << c.script;
    EXPECT_EQ(text.str(), c.error) << c.script;
    EXPECT_EQ(runner.exitCode(), 2);
  }
}

// Whatever a command's work throws, standard or not, is that line's script error: the script
// stops with its line and exit 2, and the program goes on to close the game properly.
TEST_F(RunnerTest, AThrowingCommandIsAScriptErrorNotTheEndOfTheProgram) {
  struct Case {
    const char* label;
    std::function<automation::Json()> data;
    const char* error;
  };
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not convert to a function returning Json. The thrown int has no message to quote, hence
  // the "unknown error" text.
  const Case cases[] = {
      {"standard", []() -> automation::Json { throw std::out_of_range("number overflow"); },
       "0.000 error line 2: the command broke off: number overflow\n"},
      {"not standard", []() -> automation::Json { throw 7; },
       "0.000 error line 2: the command broke off on an unknown error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::ostringstream text;
    automation::EventLog log(text);
    automation::RunnerHooks hooks;
    hooks.data = c.data;
    automation::ScriptRunner runner(log, hooks, 1);
    EXPECT_TRUE(runner.runLine(1, "# the data line throws"));
    EXPECT_FALSE(runner.runLine(2, "data"));
    EXPECT_EQ(text.str(), c.error);
    EXPECT_EQ(runner.exitCode(), 2);
  }
}

TEST_F(RunnerTest, BackgroundKeepsTheClockButStopsTheGame) {
  ASSERT_TRUE(run("wait 0.5\napp background\napp background\nwait 2\napp foreground\nwait 0.5\necho now"));
  EXPECT_EQ(_backgrounds, 1);
  // The two half seconds in the foreground give the 60 frames. The 2 s in the background add none,
  // yet they count in the 3.000 on the echo line.
  EXPECT_EQ(director()->getTotalFrames(), 1u + 60u);
  EXPECT_NE(out().find("3.000 echo now"), std::string::npos) << out();
}

TEST_F(RunnerTest, EventChecksLookOnlySinceTheLastMark) {
  button("box", {0, 0}, {10, 10});
  ASSERT_TRUE(run("tap box\nexpect event \"down box\"\nmark\nexpect no-event \"down box\"\n"
                  "expect event \"down box\"\ntap box\nexpect event \"up box\""));
  EXPECT_NE(out().find("ok line 2"), std::string::npos);
  EXPECT_NE(out().find("ok line 4"), std::string::npos);
  EXPECT_NE(out().find("fail line 5: expected an event with \"down box\", found none"),
            std::string::npos);
  EXPECT_NE(out().find("ok line 7"), std::string::npos);
}

TEST_F(RunnerTest, MonkeyLeavesTheGamesRandomNumbersAlone) {
  // The box covers the design's full 768x1024, so random touches have something to hit.
  button("box", {0, 0}, {768, 1024});
  eng::random().seed48(5);
  ASSERT_TRUE(run("monkey 200 0.1"));
  // If the monkey had drawn from the game's generator, its next number would no longer be the
  // first one after seed 5.
  EXPECT_EQ(eng::random().lrand48(), eng::Random(5).lrand48());
  EXPECT_GT(director()->getTotalFrames(), 200u);
}

TEST_F(RunnerTest, DumpListsChildrenInDrawingOrder) {
  eng::Node* root = named("root", scene());
  named("front", root, 2);
  named("back", root, -3, 9);
  ASSERT_TRUE(run("dump root"));
  const std::string line = out();
  EXPECT_EQ(line.rfind("0.000 dump {\"name\":\"root\",\"tag\":-1,\"type\":\"Node\",\"visible\":true,", 0), 0u)
      << line;
  // back was added last but has the lower z, so it has to come first in the text.
  EXPECT_LT(line.find("\"name\":\"back\",\"tag\":9"), line.find("\"name\":\"front\""));
  EXPECT_NE(line.find("\"z\":-3"), std::string::npos);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

}  // namespace
