// The frame: its order, scene switches and the cross-fade, background and foreground, and
// the game-time rules actions and timers live by.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// A scene that writes its life-cycle calls into a shared log.
class ProbeScene : public Scene {
 public:
  // The result belongs to the autorelease pool, so it is gone after the frame's drain unless the
  // director or a RefPtr holds it by then.
  static ProbeScene* create(Log* log, std::string name) {
    auto* s = new ProbeScene(log, std::move(name));
    s->init();
    s->autorelease();
    return s;
  }
  // Enter hooks log after the base call and exit hooks before it, so the lines enclose the time in
  // which the scene is fully on stage.
  void onEnter() override { Scene::onEnter(); _log->push_back(_name + " enter"); }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    _log->push_back(_name + " entered");
  }
  void onExitTransitionDidStart() override {
    _log->push_back(_name + " leaving");
    Scene::onExitTransitionDidStart();
  }
  void onExit() override { _log->push_back(_name + " exit"); Scene::onExit(); }

 private:
  ProbeScene(Log* log, std::string name) : _log(log), _name(std::move(name)) {}
  Log* _log;
  std::string _name;
};

// Draws nothing and hands each frame's queue to onRender, which lets a test look at the state of
// things at the moment of drawing.
class RecordingRenderer final : public Renderer {
 public:
  std::function<void(const RenderQueue&)> onRender;
  void render(const RenderQueue& queue, Size, Color4B) override {
    if (onRender) onRender(queue);
  }
  int lastDrawCalls() const override { return 0; }
};

// Probe scenes and the listeners from claimAll write into one _log, so a single comparison checks
// the order of events across them.
class DirectorFrame : public enginetest::EngineFixture {
 protected:
  // Runs a probe scene as the only scene and enters it.
  ProbeScene* runProbe(const std::string& name) {
    ProbeScene* s = ProbeScene::create(&_log, name);
    director()->replaceScene(s);
    // replaceScene just files a request; the step carries it out, and clearing the log then hides
    // the scene's own entry from the test.
    step();
    _log.clear();
    return s;
  }
  // Gives node a touch listener and a key listener that log under name. Returning true claims the
  // touch, which is what lets a later cancel reach the listener. The lambdas copy name because
  // they outlive this call.
  EventListenerTouchOneByOne* claimAll(Node* node, const std::string& name) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this, name](Touch*, Event*) { _log.push_back(name + " touch"); return true; };
    l->onTouchCancelled = [this, name](Touch*, Event*) { _log.push_back(name + " cancel"); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this, name](int, Event*) { _log.push_back(name + " key"); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    return l;
  }
  Log _log;
};

// A touch handler asks for a scene switch, and the log then shows where in the frame each stage
// runs. Input and update must both still see the first scene running; the switch comes after them,
// and the drawing after that.
TEST_F(DirectorFrame, InputThenUpdateThenSwitchThenDrawThenRelease) {
  ProbeScene* first = runProbe("first");
  WeakRef<Scene> firstWeak(first);
  Node* button = add(LayerColor::create({0, 0, 0, 255}));
  ProbeScene* second = ProbeScene::create(&_log, "second");
  RefPtr<Scene> holdSecond(second);

  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch*, Event*) {
    director()->replaceScene(second);
    _log.push_back(director()->getRunningScene() == first ? "input (first running)"
                                                          : "input (switched too early)");
    return false;
  };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
  button->schedule([&](float) {
    _log.push_back(director()->getRunningScene() == first ? "update (first running)"
                                                          : "update (switched too early)");
  }, "probe");
  RecordingRenderer renderer;
  renderer.onRender = [&](const RenderQueue&) {
    _log.push_back(firstWeak ? "draw (old scene still alive)" : "draw (old scene gone)");
  };
  director()->setRenderer(&renderer);

  director()->queueTouchBegan(0, {5, 5});
  step();
  EXPECT_EQ(_log, (Log{"input (first running)", "update (first running)", "first leaving",
                       "first exit", "second enter", "second entered",
                       "draw (old scene still alive)"}));
  EXPECT_EQ(director()->getRunningScene(), second);
  EXPECT_FALSE(firstWeak) << "the replaced scene goes at the end of the frame";
}

TEST_F(DirectorFrame, LastRequestOfAFrameWinsAndListenersHearEachChange) {
  runProbe("first");
  struct Change {
    Scene* scene;
    bool fade;
    float duration;
  };
  std::vector<Change> changes;
  director()->addSceneChangeListener(
      [&](Scene* s, bool fade, float d) { changes.push_back({s, fade, d}); });
  ProbeScene* skipped = ProbeScene::create(&_log, "skipped");
  ProbeScene* plain = ProbeScene::create(&_log, "plain");
  director()->replaceScene(skipped);
  // Overrides the request for skipped made in the same frame, so that scene is never entered and
  // listeners are not told of it.
  director()->replaceScene(plain);
  step();
  ProbeScene* faded = ProbeScene::create(&_log, "faded");
  director()->replaceSceneWithFade(faded, 0.5f);
  step();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].scene, plain);
  EXPECT_FALSE(changes[0].fade);
  EXPECT_EQ(changes[1].scene, faded);
  EXPECT_TRUE(changes[1].fade);
  EXPECT_FLOAT_EQ(changes[1].duration, 0.5f);
  for (const std::string& line : _log) EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
}

// The step after the request starts the fade with both scenes running, and the fade ends
// fadeFrames steps later. The loop therefore stops one step short of the end, and the single step
// behind it finishes the fade.
TEST_F(DirectorFrame, CrossFadeLastsHalfASecondOfFramesAndDrawsBothScenes) {
  ProbeScene* outgoing = runProbe("out");
  WeakRef<Scene> outgoingWeak(outgoing);
  ProbeScene* incoming = ProbeScene::create(&_log, "in");
  director()->replaceSceneWithFade(incoming, 0.5f);
  step();
  EXPECT_EQ(_log, (Log{"out leaving", "in enter"}));
  EXPECT_TRUE(director()->isInTransition());
  EXPECT_EQ(director()->getRunningScene(), incoming);
  EXPECT_TRUE(outgoing->isRunning());

  using Kind = RenderCommand::Kind;
  std::vector<int> outgoingOpacity;
  const int fadeFrames = framesIn(0.5);
  for (int frame = 1; frame < fadeFrames; ++frame) {
    step();
    ASSERT_TRUE(director()->isInTransition()) << "ended early, at frame " << frame;
    const auto& cmds = director()->getRenderQueue().commands();
    // Each scene is wrapped in a GroupBegin and a GroupEnd, which makes at least four commands.
    ASSERT_GE(cmds.size(), 4u);
    EXPECT_EQ(cmds.front().kind, Kind::GroupBegin);
    EXPECT_EQ(cmds.back().kind, Kind::GroupEnd);
    // The outgoing scene is drawn last, on top, so the closing GroupEnd carries its opacity.
    outgoingOpacity.push_back(cmds.back().opacity);
  }
  EXPECT_EQ(_log, (Log{"out leaving", "in enter"})) << "nobody leaves before the end";
  step();
  EXPECT_FALSE(director()->isInTransition());
  EXPECT_FALSE(outgoingWeak) << "the old scene is let go once the fade is over";
  EXPECT_EQ(_log, (Log{"out leaving", "in enter", "out exit", "in entered"}));
  for (const RenderCommand& c : director()->getRenderQueue().commands())
    EXPECT_NE(c.kind, Kind::GroupBegin) << "one scene again, drawn directly";

  // The old scene fades out steadily: full at the start, half at the middle, gone at the end.
  for (std::size_t i = 1; i < outgoingOpacity.size(); ++i)
    EXPECT_LT(outgoingOpacity[i], outgoingOpacity[i - 1]);
  // Entry i belongs to frame i + 1. With 30 fade frames, entry 14 is frame 15 and 255 * (1 - 15 /
  // 30) is 127.5; the first entry is near 246.5 and the last near 8.5.
  EXPECT_NEAR(outgoingOpacity[fadeFrames / 2 - 1], 128, 2);
  EXPECT_NEAR(outgoingOpacity.front(), 255 * (1 - 1.0 / fadeFrames), 2);
  EXPECT_NEAR(outgoingOpacity.back(), 255.0 / fadeFrames, 2);
}

TEST_F(DirectorFrame, InputDuringACrossFadeIsIgnoredAndHeldTouchesCancelled) {
  ProbeScene* outgoing = runProbe("out");
  claimAll(add(LayerColor::create({0, 0, 0, 255}), outgoing), "out");
  // touchDown below runs a frame before the director is given this scene, and without the RefPtr
  // the drain in that frame would free it.
  RefPtr<ProbeScene> incoming(ProbeScene::create(&_log, "in"));
  claimAll(add(LayerColor::create({0, 0, 0, 255}), incoming.get()), "in");
  touchDown({5, 5}, 4);
  ASSERT_EQ(_log, (Log{"out touch"}));
  _log.clear();

  director()->replaceSceneWithFade(incoming.get(), 0.5f);
  step();
  EXPECT_EQ(_log, (Log{"out cancel", "out leaving", "in enter"}));
  _log.clear();
  const int fadeFrames = framesIn(0.5);
  // Each helper call also runs a frame, so the loop lasts exactly as long as the fade. Keys and
  // touches alternate, and even the input of the last frame is dropped, since input is handled
  // before the fade ends there.
  for (int frame = 0; frame < fadeFrames; ++frame) {
    if (frame % 2) {
      touchDown({5, 5}, frame);
    } else {
      pressKey(KeyCode::Back);
    }
  }
  EXPECT_EQ(_log, (Log{"out exit", "in entered"})) << "not one event reached a scene";
  EXPECT_FALSE(director()->isInTransition());
  _log.clear();
  touchDown({5, 5}, 99);
  EXPECT_EQ(_log, (Log{"in touch"}));
}

TEST_F(DirectorFrame, BackgroundStopsAllTimeAndForegroundResumesWithoutCatchUp) {
  Node* mover = add(Node::create());
  // 60 units a second is one unit a frame, so the position doubles as a frame count: 15 after 15
  // steps, 16 after the first step back in the foreground.
  mover->runAction(MoveBy::create(1.0f, {60, 0}));
  double timerTime = 0;
  int timerCalls = 0;
  mover->schedule([&](float dt) { timerTime += dt; ++timerCalls; }, "clock");
  step(15);
  const unsigned frames = director()->getTotalFrames();
  const float x = mover->getPositionX();
  EXPECT_NEAR(x, 15, 1e-3);

  director()->stopAnimation();
  director()->queueTouchBegan(0, {1, 1});
  for (int i = 0; i < 200; ++i) director()->mainLoop(Frame);
  EXPECT_EQ(director()->getTotalFrames(), frames);
  EXPECT_FLOAT_EQ(mover->getPositionX(), x);
  EXPECT_EQ(timerCalls, 15);

  director()->startAnimation();
  step();
  EXPECT_NEAR(mover->getPositionX(), 16, 1e-3) << "one frame's worth, not the time away";
  EXPECT_EQ(timerCalls, 16);
  EXPECT_NEAR(timerTime, 16 * Frame, 1e-5);
}

TEST_F(DirectorFrame, LongOrBrokenFrameTimesAreClamped) {
  struct Case {
    float dt;
    float expected;
  };
  // An overlong frame is cut to MaxFrameTime, but a negative or non-finite one becomes 0: infinity
  // is treated as broken, not as long.
  const Case cases[] = {{Frame, Frame},
                        {0.05f, 0.05f},
                        {1.0f, Director::MaxFrameTime},
                        {-0.5f, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 0}};
  Node* n = add(Node::create());
  // -1 is not an expected result, so a timer that does not fire fails the first case.
  float seen = -1;
  n->schedule([&](float dt) { seen = dt; }, "dt");
  for (const Case& c : cases) {
    director()->mainLoop(c.dt);
    EXPECT_FLOAT_EQ(seen, c.expected) << c.dt;
  }
}

TEST_F(DirectorFrame, NodeRemovedInItsOwnActionCallbackStaysValidThroughIt) {
  Node* n = add(Node::create());
  n->setName("self-removing");
  WeakRef<Node> weak(n);
  bool wasAlive = false;
  bool stillNamed = false;
  // The removal drops the parent's hold on n while its own action is still running, yet the
  // callback goes on reading n. The results go into locals because n is gone by the time they are
  // checked.
  n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
    n->removeFromParent();
    wasAlive = static_cast<bool>(weak) && n->getParent() == nullptr;
    stillNamed = n->getName() == "self-removing";
  })));
  stepSeconds(0.1);
  EXPECT_TRUE(wasAlive);
  EXPECT_TRUE(stillNamed);
  EXPECT_FALSE(weak) << "released at the end of the frame of its removal";
}

TEST_F(DirectorFrame, ActionsAndTimersWaitForTheStageAndStopWithRemoval) {
  // The RefPtr carries the node through the frames it spends without a parent.
  RefPtr<Node> n(Node::create());
  n->runAction(MoveBy::create(0.5f, {30, 0}));
  int ticks = 0;
  n->schedule([&](float) { ++ticks; }, "tick");
  step(10);
  EXPECT_EQ(n->getPositionX(), 0) << "off stage, nothing runs";
  EXPECT_EQ(ticks, 0);

  add(n.get());
  stepSeconds(0.5);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
  EXPECT_EQ(ticks, framesIn(0.5));

  // The node is removed and added back before a frame passes, so a position past 30 would mean the
  // action survived; 40 steps are enough to show it.
  n->runAction(MoveBy::create(0.5f, {30, 0}));
  n->removeFromParent();
  add(n.get());
  step(40);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3) << "removal stopped the action for good";
  EXPECT_EQ(ticks, framesIn(0.5)) << "and the timer";
}

// reset takes the running scene through leaving and exit at once, with no frame in between;
// listeners, queued input and the frame count go with it.
TEST_F(DirectorFrame, ResetEndsTheSceneAndForgetsListeners) {
  runProbe("old");
  claimAll(add(LayerColor::create({0, 0, 0, 255})), "old");
  int changes = 0;
  director()->addSceneChangeListener([&](Scene*, bool, float) { ++changes; });
  director()->queueTouchBegan(0, {1, 1});
  director()->reset();
  EXPECT_EQ(_log, (Log{"old leaving", "old exit"}));
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
  EXPECT_EQ(director()->getTotalFrames(), 0u);
  // Running a scene again would raise changes if the scene change listener had survived the reset.
  director()->runWithScene(Scene::create());
  step();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(_log, (Log{"old leaving", "old exit"})) << "the queued touch was dropped";
}

}  // namespace
