// The program's command line: window, sound, seed, asset folder, the phone-layer stand-in's
// advertisement switches, and the headless play-script mode.
#pragma once

#include <optional>
#include <string>

namespace automation {

struct CommandLine {
  int width = 768;
  int height = 1024;
  bool fullscreen = false;
  bool mute = false;
  long seed = 1;
  bool seedGiven = false;  // play mode draws a seed from the clock unless one was given
  std::string assetsFolder;  // empty: the default pack
  bool ads = true;
  bool rewardVideo = true;
  bool headless = false;
  // Headless frames drawn through the real renderer into an offscreen target.
  bool gl = false;
  std::string script;  // a file, or "-" for standard input
  bool help = false;
  bool version = false;
};

inline constexpr const char* Usage =
    "usage: schooltrip [--size WxH] [--fullscreen] [--mute] [--seed N] [--assets DIR] "
    "[--no-ads] [--reward-video on|off] [--headless] [--script FILE|-] [--gl] [--help] "
    "[--version]";

// What --help prints: the usage line, then one line for each option.
std::string helpText();

// The options, or nullopt with a one-line reason in `error`.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);

}  // namespace automation
