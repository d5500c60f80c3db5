/*
 * Executes a script line by line: the text is split into words, parsed into a command and
 * dispatched, and an empty outcome string means success. Whatever takes script time ends in
 * advance, which runs the main loop frame by frame and keeps the log's frame number in step, so
 * input is queued first and a frame run after it. A failed check only marks the run, while a
 * script error makes runLine return false. The touch and background flags outlive a command, since
 * a finger may stay down from one line to the next.
 */
#include "game/automation/ScriptRunner.h"

#include <exception>

#include "engine/actions/ActionManager.h"
#include "engine/base/AllocationCount.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Snapshot.h"
#include "engine/scene/Scene.h"
#include "game/automation/EventLog.h"
#include "game/automation/Expectations.h"
#include "game/automation/NodeJson.h"
#include "game/automation/ScriptWords.h"
#include "game/automation/Target.h"

namespace automation {

namespace {

eng::Director* director() { return eng::Director::getInstance(); }

// The pause before a drag starts moving, so the game sees a press before the slide.
constexpr int DragSettleFrames = 9;

std::size_t nodesUnder(const eng::Node* node) {
  if (!node) return 0;
  std::size_t n = 1;
  for (const eng::Node* child : node->getChildren()) n += nodesUnder(child);
  return n;
}

}  // namespace

ScriptRunner::ScriptRunner(EventLog& log, RunnerHooks hooks, long seed)
    : _log(log), _hooks(std::move(hooks)), _monkey(seed) {}

ScriptRunner::~ScriptRunner() = default;

// A script error outranks a failed check: with both flags set the result is 2.
int ScriptRunner::exitCode() const { return _errored ? 2 : _failed ? 1 : 0; }

bool ScriptRunner::runLine(int line, const std::string& text) {
  std::string error;
  Outcome outcome;
  // Reading the line can fail as running it can (no memory for a hostile line): either way it
  // is this line's script error, never the end of the program.
  try {
    // A line that yields no words leaves the outcome empty and counts as success.
    auto words = splitWords(text, error);
    if (!words) {
      outcome = error;
    } else if (!words->empty()) {
      auto command = parseCommand(line, *words, error);
      outcome = command ? run(*command) : error;
    }
  } catch (const std::exception& e) {
    outcome = std::string("the command broke off: ") + e.what();
  } catch (...) {
    outcome = "the command broke off on an unknown error";
  }
  if (outcome.empty()) return true;
  _log.report("error", "line " + std::to_string(line) + ": " + outcome);
  _errored = true;
  return false;
}

eng::Node* ScriptRunner::scene() const { return director()->getRunningScene(); }

// `error` is written only when no point is found; callers return it as their own outcome.
std::optional<eng::Vec2> ScriptRunner::pointOf(const Target& t, Outcome& error) const {
  auto p = targetPoint(t, scene());
  if (!p) error = "no node " + t.text + " in the running scene (" + rootLayerName(scene()) + ")";
  return p;
}

// A count of zero or less runs nothing and leaves the clock where it is.
void ScriptRunner::advance(long long frames) {
  for (long long i = 0; i < frames; ++i) {
    // While the phone shows another app the clock runs on but the game sees no frame.
    if (!_background) {
      const std::uint64_t before = eng::allocationsOnThisThread();
      director()->mainLoop(eng::Director::FrameTime);
      // The counter keeps growing, so the difference is what this one frame allocated; each frame
      // overwrites the last figure.
      _frameAllocations = eng::allocationsOnThisThread() - before;
      if (director()->getRenderer()->drawsPixels()) _drawn = director()->getRenderer()->lastStats();
    }
    // Set after the main loop, so during a frame the log still holds the number of frames
    // completed before it.
    _log.setFrame(++_frame);
  }
}

// Every touch step costs one frame, so a tap takes two: one for the press and one for the release.
void ScriptRunner::touchDown(eng::Vec2 p) {
  director()->queueTouchBegan(0, p);
  _touching = true;
  _touchPoint = p;
  advance(1);
}

void ScriptRunner::touchMove(eng::Vec2 p) {
  director()->queueTouchMoved(0, p);
  _touchPoint = p;
  advance(1);
}

void ScriptRunner::touchUp(eng::Vec2 p) {
  director()->queueTouchEnded(0, p);
  _touching = false;
  advance(1);
}

void ScriptRunner::touchCancel(eng::Vec2 p) {
  director()->queueTouchCancelled(0, p);
  _touching = false;
  advance(1);
}

// Press and release are queued together, before the single frame is run.
void ScriptRunner::pressKey(int code) {
  director()->queueKeyPressed(code);
  director()->queueKeyReleased(code);
  advance(1);
}

// Runs no frame itself, and does nothing when already in the background, so the hook is called
// once per departure.
void ScriptRunner::toBackground() {
  if (_background) return;
  // As on the phone, a finger that was down when the app left never comes up there.
  if (_touching) {
    // The cancel needs a position, which is why each press and move records its point.
    director()->queueTouchCancelled(0, _touchPoint);
    _touching = false;
  }
  if (_hooks.enterBackground) _hooks.enterBackground();
  _background = true;
}

void ScriptRunner::toForeground() {
  if (!_background) return;
  _background = false;
  if (_hooks.enterForeground) _hooks.enterForeground();
}

// Spends one frame on the press, the settling pause, `frames` frames on the slide and one on the
// release. With no moves the slide is skipped and the finger lifts at `to`.
void ScriptRunner::drag(eng::Vec2 from, eng::Vec2 to, int frames, int moves) {
  touchDown(from);
  advance(DragSettleFrames);
  long long done = 0;
  for (int i = 1; i <= moves; ++i) {
    float share = static_cast<float>(i) / static_cast<float>(moves);
    director()->queueTouchMoved(0, from + (to - from) * share);
    _touchPoint = from + (to - from) * share;
    // The frames due are worked out from the start each time, so rounding never adds up: 10 frames
    // over 4 moves are due at 2, 5, 7 and 10, giving steps of 2, 3, 2 and 3. With fewer frames
    // than moves some steps are 0 and several moves are queued before one frame. The product is
    // taken in long long so that it cannot overflow int.
    long long due = static_cast<long long>(frames) * i / moves;
    advance(due - done);
    done = due;
  }
  touchUp(to);
}

ScriptRunner::Outcome ScriptRunner::touch(const Command& c) {
  Outcome error;
  auto p = pointOf(c.target, error);
  if (!p) return error;
  switch (c.kind) {
    case CommandKind::Down:
      touchDown(*p);
      break;
    case CommandKind::Move:
      touchMove(*p);
      break;
    case CommandKind::Up:
      touchUp(*p);
      break;
    case CommandKind::Cancel:
      touchCancel(*p);
      break;
    case CommandKind::Tap:
      touchDown(*p);
      touchUp(*p);
      break;
    case CommandKind::Hold:
      // The finger stays down after the wait; a later command has to lift or cancel it.
      touchDown(*p);
      advance(c.frames);
      break;
    case CommandKind::Drag: {
      // The end point is looked up before the press, so a missing node leaves no finger down.
      auto to = pointOf(c.target2, error);
      if (!to) return error;
      drag(*p, *to, c.frames, c.count);
      break;
    }
    default:
      break;
  }
  return "";
}

ScriptRunner::Outcome ScriptRunner::expect(const Command& c) {
  CheckResult r = checkExpectation(c, scene(), _log, _hooks);
  if (r.held) {
    _log.report("ok", "line " + std::to_string(c.line));
  } else {
    _failed = true;
    _log.report("fail", "line " + std::to_string(c.line) + ": " + r.message);
  }
  // A failed check is no script error: the outcome stays empty and the script goes on to its next
  // line.
  return "";
}

// Without a target the whole running scene is written, or `null` when there is none.
ScriptRunner::Outcome ScriptRunner::dump(const Command& c) {
  eng::Node* root = scene();
  if (c.hasTarget) {
    if (c.target.isPoint()) return "dump needs a node; " + c.target.text + " is a window point";
    root = findTarget(c.target, scene());
    if (!root) return "no node " + c.target.text + " in the running scene (" + rootLayerName(scene()) + ")";
  }
  _log.report("dump", root ? jsonLine(nodeJson(root)) : "null");
  return "";
}

ScriptRunner::Outcome ScriptRunner::shot(const Command& c) {
  // Drawing and writing the picture is the runner's use of the engine, not the game's: what the
  // engine logs meanwhile is no event; a write failure's line is the reason given.
  struct Mute {
    EventLog& log;
    explicit Mute(EventLog& l) : log(l) { log.setMuted(true); }
    ~Mute() { log.setMuted(false); }
  } mute(_log);
  std::string reason;
  // The listener writes to `reason` by reference, so it must be removed before `reason` goes.
  // `unlisten` is declared later and therefore destroyed first, on the early returns as well. Each
  // line replaces the one before, leaving the latest.
  int listener = eng::addLogListener([&reason](const std::string& line) { reason = line; });
  struct Unlisten {
    int id;
    ~Unlisten() { eng::removeLogListener(id); }
  } unlisten{listener};

  std::string error;
  auto image = eng::Snapshot::shared().drawScene(scene(), director()->getWinSize(), error);
  if (!image) return "shot: no picture drawn: " + error;
  // With a real renderer the figures are its frames', not the shot's.
  if (!director()->getRenderer()->drawsPixels()) _drawn = eng::Snapshot::shared().lastStats();
  if (!image->save(c.text)) {
    return "shot: cannot write " + c.text + (reason.empty() ? "" : " (" + reason + ")");
  }
  return "";
}

// Mixes two moments: drawing and allocation figures were stored earlier by advance or shot, while
// actions, timers and nodes are counted now. `frames` is the director's own count, not `_frame`,
// which also rises in the background.
Json ScriptRunner::stats() const {
  Json j;
  j["frames"] = director()->getTotalFrames();
  j["drawCalls"] = _drawn.drawCalls;
  j["quads"] = _drawn.quads;
  j["textureBinds"] = _drawn.textureBinds;
  // Null where the program counts no allocations (a test's own build of the runner).
  if (eng::isCountingAllocations()) {
    j["allocations"] = _frameAllocations;
  } else {
    j["allocations"] = nullptr;
  }
  j["actions"] = director()->getActionManager()->getNumberOfRunningActions();
  j["timers"] = director()->getScheduler()->getTimerCount();
  j["nodes"] = nodesUnder(scene());
  return j;
}

// Each step is completed before the next is drawn: the finger is lifted or cancelled and the app
// is back in the foreground.
void ScriptRunner::runMonkey(int events, int maxPauseFrames) {
  for (int i = 0; i < events; ++i) {
    MonkeyStep step = _monkey.next(director()->getWinSize(), maxPauseFrames);
    switch (step.kind) {
      case MonkeyStep::Kind::Tap:
        touchDown(step.from);
        touchUp(step.from);
        break;
      case MonkeyStep::Kind::Drag:
        drag(step.from, step.to, secondsToFrames(0.5), 10);
        break;
      case MonkeyStep::Kind::Hold:
        touchDown(step.from);
        advance(step.holdFrames);
        touchUp(step.from);
        break;
      case MonkeyStep::Kind::Cancel:
        touchDown(step.from);
        touchCancel(step.from);
        break;
      case MonkeyStep::Kind::Back:
        pressKey(eng::KeyCode::Back);
        break;
      case MonkeyStep::Kind::Background:
        // An app that a script had already sent to the background is brought back by this step
        // too.
        toBackground();
        advance(step.holdFrames);
        toForeground();
        break;
    }
    advance(step.pauseFrames);
  }
}

// Hooks may be left empty: the command then does nothing and still succeeds, and `data` prints an
// empty object.
ScriptRunner::Outcome ScriptRunner::run(const Command& c) {
  switch (c.kind) {
    case CommandKind::Wait:
      advance(c.frames);
      return "";
    case CommandKind::Frames:
      advance(c.count);
      return "";
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
    case CommandKind::Cancel:
    case CommandKind::Tap:
    case CommandKind::Hold:
    case CommandKind::Drag:
      return touch(c);
    case CommandKind::Key:
      // For a key command `count` carries the key code.
      pressKey(c.count);
      return "";
    case CommandKind::AppBackground:
      toBackground();
      return "";
    case CommandKind::AppForeground:
      toForeground();
      return "";
    case CommandKind::CallBanner:
      if (_hooks.bannerShown) _hooks.bannerShown();
      return "";
    case CommandKind::CallReward:
      if (_hooks.rewardCache) _hooks.rewardCache(c.flag, c.count);
      return "";
    case CommandKind::Expect:
      return expect(c);
    case CommandKind::Mark:
      _log.mark();
      return "";
    case CommandKind::Dump:
      return dump(c);
    case CommandKind::Data:
      _log.report("data", _hooks.data ? jsonLine(_hooks.data()) : "{}");
      return "";
    case CommandKind::Shot:
      return shot(c);
    case CommandKind::Echo:
      _log.report("echo", c.text);
      return "";
    case CommandKind::Monkey:
      // Here `count` is the number of steps and `frames` the longest pause after one.
      runMonkey(c.count, c.frames);
      return "";
    case CommandKind::Stats:
      _log.report("stats", jsonLine(stats()));
      return "";
  }
  return "";
}

}  // namespace automation
