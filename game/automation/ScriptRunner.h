// Runs play-script commands against the running game: the script clock and fixed frames,
// touches and keys through the director's input queue, the phone layer's callbacks, checks,
// dumps and pictures. The game itself is reached through the hooks, so that the runner also
// drives small scenes in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/RenderQueue.h"
#include "game/automation/Command.h"
#include "game/automation/JsonText.h"
#include "game/automation/Monkey.h"

namespace eng {
class Node;
}  // namespace eng

namespace automation {

class EventLog;

struct RunnerHooks {
  // The application events of a phone going to another app and coming back.
  std::function<void()> enterBackground;
  std::function<void()> enterForeground;
  // The phone layer's callbacks: a banner was shown; the reward-video cache changed.
  std::function<void()> bannerShown;
  std::function<void(bool ready, int count)> rewardCache;
  // The house index the running scene host shows; nullopt when no host is running.
  std::function<std::optional<int>()> shownHouse;
  // The `data` line.
  std::function<Json()> data;
};

class ScriptRunner {
 public:
  // `seed` seeds the monkey's own random source.
  ScriptRunner(EventLog& log, RunnerHooks hooks, long seed);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs one line of the script. False after a script error (printed as an `error` line):
  // the script stops there.
  bool runLine(int line, const std::string& text);
  // 0: every expect held; 1: one or more failed; 2: a script error.
  int exitCode() const;
  long long frame() const { return _frame; }

 private:
  // The reason of a script error; empty when the command went well.
  using Outcome = std::string;

  Outcome run(const Command& c);
  Outcome touch(const Command& c);
  Outcome expect(const Command& c);
  Outcome dump(const Command& c);
  Outcome shot(const Command& c);
  Json stats() const;
  void runMonkey(int events, int maxPauseFrames);

  void advance(long long frames);
  void touchDown(eng::Vec2 p);
  void touchMove(eng::Vec2 p);
  void touchUp(eng::Vec2 p);
  void touchCancel(eng::Vec2 p);
  void pressKey(int code);
  void toBackground();
  void toForeground();
  void drag(eng::Vec2 from, eng::Vec2 to, int frames, int moves);
  eng::Node* scene() const;
  std::optional<eng::Vec2> pointOf(const Target& t, Outcome& error) const;

  EventLog& _log;
  RunnerHooks _hooks;
  Monkey _monkey;
  long long _frame = 0;
  bool _background = false;
  bool _touching = false;
  eng::Vec2 _touchPoint;
  bool _failed = false;
  bool _errored = false;
  // The last frame drawn through a real renderer (every frame with one, else the last shot).
  eng::RenderStats _drawn;
  std::uint64_t _frameAllocations = 0;
};

}  // namespace automation
