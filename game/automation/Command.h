// One play-script command, checked and typed: what the runner needs and nothing to re-parse.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "game/automation/Target.h"

namespace automation {

enum class CommandKind {
  Wait, Frames, Down, Move, Up, Cancel, Tap, Hold, Drag, Key, AppBackground, AppForeground,
  CallBanner, CallReward, Expect, Mark, Dump, Data, Shot, Echo, Monkey, Stats,
};

enum class ExpectKind {
  Visible, Hidden, Shown, Exists, Missing, Picture, Color, Opacity, At, House, Scene, Event,
  NoEvent,
};

struct Command {
  int line = 0;
  CommandKind kind = CommandKind::Wait;
  ExpectKind expect = ExpectKind::Visible;
  // First and second target (drag: from and to); `hasTarget` false for a plain `dump`.
  Target target;
  Target target2;
  bool hasTarget = false;
  // Whole frames: wait, hold, drag duration, monkey's longest pause.
  int frames = 0;
  // frames N, drag moves, monkey events, key code, reward count, expected house, opacity.
  int count = 0;
  bool flag = false;          // call reward true/false
  std::string text;           // echo, picture, scene, event text, shot path
  eng::Color3B color;         // expect color
  eng::Vec2 point;            // expect at
  float tolerance = 2;        // expect at
};

// The longest single wait a script may ask for; a typo such as `wait 1e9` would otherwise
// hold the run for days.
inline constexpr double MaxWaitSeconds = 3600;

// Checks the words of one line; nullopt with the reason in `error` (unknown command, bad
// argument, bad target).
std::optional<Command> parseCommand(int line, const std::vector<std::string>& words,
                                    std::string& error);

// Play scripts run the game's fixed frames of 1/60 s.
inline constexpr double FramesPerSecond = 60;

// Seconds to whole frames of 1/60 s, rounded to the nearest.
int secondsToFrames(double seconds);

}  // namespace automation
