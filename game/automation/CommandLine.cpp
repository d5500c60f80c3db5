/*
 * Reads argv into a CommandLine that starts with the defaults and is changed option by option.
 * parseCommandLine splits --name=value, tries the Flags table, then hands the names listed in
 * Valued to parseValued, which checks the value and writes the field. The first bad argument ends
 * the parse with its reason. Rules between options are tested only after the whole line has been
 * read, so the order of the options doesn't matter to them.
 */
#include "game/automation/CommandLine.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "game/automation/Numbers.h"

namespace automation {

namespace {

constexpr int MaxSide = 16384;

// Options without a value and the switch each sets.
struct Flag {
  std::string_view name;
  bool CommandLine::*field;
  bool value;
};
// Each entry names the member it writes, so --no-ads can switch ads off in the same loop that
// switches the others on. An option added here also needs its line in OptionHelps and its place in
// Usage, which nothing ties to this table.
constexpr Flag Flags[] = {
    {"--fullscreen", &CommandLine::fullscreen, true}, {"--mute", &CommandLine::mute, true},
    {"--no-ads", &CommandLine::ads, false},           {"--headless", &CommandLine::headless, true},
    {"--gl", &CommandLine::gl, true},
    {"--help", &CommandLine::help, true},             {"--version", &CommandLine::version, true},
    {"-h", &CommandLine::help, true},                 {"-v", &CommandLine::version, true},
};

// One line of --help for each option, in the order of the usage line.
struct OptionHelp {
  std::string_view form;
  std::string_view meaning;
};
constexpr OptionHelp OptionHelps[] = {
    {"--size WxH", "window size in pixels (default 768x1024); the game keeps its 3:4 portrait view"},
    {"--fullscreen", "start in fullscreen (F11 or Alt+Enter switch while playing)"},
    {"--mute", "no music or sound effects"},
    {"--seed N", "the random seed (default: from the clock in a window, 1 headless)"},
    {"--assets DIR", "read pictures and sounds from DIR instead of the installed pack"},
    {"--no-ads", "no advertisement placeholders"},
    {"--reward-video on|off", "whether the stand-in reports a reward video ready (default on)"},
    {"--headless", "run without a window; needs --script"},
    {"--script FILE|-", "the play script to run headless (- reads standard input)"},
    {"--gl", "headless: draw every frame through the real renderer, off screen"},
    {"-h, --help", "print this help and exit"},
    {"-v, --version", "print the version and exit"},
};

bool parseSize(const std::string& text, CommandLine& line) {
  std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto w = parseInteger(text.substr(0, x));
  auto h = parseInteger(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > MaxSide || *h > MaxSide) return false;
  // A plus sign is refused in front of either number, so +768x1024 is no size.
  if (text[0] == '+' || text[x + 1] == '+') return false;
  line.width = *w;
  line.height = *h;
  return true;
}

bool parseSeed(const std::string& text, long& seed) {
  // strtol would skip leading blanks and take a plus sign; this test stops both. Characters it
  // lets through in the wrong place, as in 1-2 or a lone -, fail below because strtol ends early.
  if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return false;
  // strtol sets errno on overflow but doesn't clear it, so an old ERANGE would refuse a good seed.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (errno == ERANGE || end != text.c_str() + text.size()) return false;
  seed = value;
  return true;
}

bool fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

// One option with its value; false with the reason.
bool parseValued(const std::string& name, const std::string& value, CommandLine& line,
                 std::string& error) {
  if (name == "--size") {
    return parseSize(value, line) ||
           fail(error, "--size needs WxH from 1x1 to 16384x16384, e.g. --size 768x1024 (got \"" +
                           value + "\")");
  }
  if (name == "--seed") {
    line.seedGiven = true;
    return parseSeed(value, line.seed) || fail(error, "--seed needs a whole number (got \"" + value + "\")");
  }
  if (name == "--assets") {
    std::error_code ec;
    if (!std::filesystem::is_directory(value, ec)) {
      return fail(error, "--assets: \"" + value + "\" is not a folder");
    }
    line.assetsFolder = value;
    return true;
  }
  if (name == "--reward-video") {
    if (value != "on" && value != "off") {
      return fail(error, "--reward-video needs on or off (got \"" + value + "\")");
    }
    line.rewardVideo = value == "on";
    return true;
  }
  // Whatever name is left is taken as --script, so a name added to Valued needs its own branch
  // above this line. The file isn't opened here, so a missing one doesn't fail the parse.
  line.script = value;
  return !value.empty() || fail(error, "--script needs a file name or -");
}

constexpr std::string_view Valued[] = {"--size", "--seed", "--assets", "--reward-video", "--script"};

bool isValued(const std::string& name) {
  for (std::string_view v : Valued) {
    if (v == name) return true;
  }
  return false;
}

}  // namespace

std::string helpText() {
  std::string text(Usage);
  text.append("\n\n");
  for (const OptionHelp& o : OptionHelps) {
    // The meanings start in one column.
    text.append("  ").append(o.form);
    // Pads the form to 24 characters: --size WxH has 10 and gets 14 spaces. The length test guards
    // the unsigned subtraction, which would wrap for a longer form.
    text.append(o.form.size() < 24 ? 24 - o.form.size() : 1, ' ');
    text.append(o.meaning).push_back('\n');
  }
  return text;
}

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // --name=value is the same as --name value.
    std::optional<std::string> inlineValue;
    // The first = splits, so --assets=a=b gives the value a=b.
    if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
      if (!isValued(arg)) {
        error = arg + " takes no value (got \"" + *inlineValue + "\")";
        return std::nullopt;
      }
    }
    bool known = false;
    for (const Flag& f : Flags) {
      if (f.name == arg) {
        line.*f.field = f.value;
        known = true;
      }
    }
    if (known && !inlineValue) continue;
    if (!isValued(arg)) {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
    if (!inlineValue && i + 1 >= argc) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    // A separate value is the next word whatever it looks like, so --seed -5 works; ++i steps over
    // it so that the loop doesn't read it as an option.
    if (!parseValued(arg, inlineValue ? *inlineValue : std::string(argv[++i]), line, error)) {
      return std::nullopt;
    }
  }
  // Help and version skip the rules below, so --help --gl is accepted, but a bad argument anywhere
  // on the line has already been reported.
  if (line.help || line.version) return line;
  if (!line.script.empty() && !line.headless) {
    error = "--script runs only with --headless";
    return std::nullopt;
  }
  if (line.gl && !line.headless) {
    error = "--gl runs only with --headless";
    return std::nullopt;
  }
  if (line.headless && line.script.empty()) {
    error = "--headless needs --script FILE (or - for standard input)";
    return std::nullopt;
  }
  return line;
}

}  // namespace automation
