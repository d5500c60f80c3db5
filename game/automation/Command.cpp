/*
 * Turns the split words of one script line into a typed Command, or gives the reason for refusing
 * it. parseCommand looks the first word up in Commands and checks the word count against that
 * entry; parseArguments then switches on the kind and reads the rest through a Reader, which
 * checks ranges and stores the reason on failure. Because the count is checked first, the argument
 * code may index w up to the entry's minimum without a size test. Keys, colours and expect checks
 * have helpers of their own, and fields a command doesn't use keep their defaults.
 */
#include "game/automation/Command.h"

#include <cmath>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "game/automation/Numbers.h"

namespace automation {

namespace {

struct CommandEntry {
  std::string_view name;
  CommandKind kind;
  int minWords;  // after the command word
  int maxWords;  // -1: any number
};

// The kind here is where parsing starts, not always what comes out: app and call enter as
// AppBackground and CallBanner, and parseArguments changes them to AppForeground or CallReward
// when the words say so. A new entry's minimum must cover each word its case reads without a size
// test.
constexpr CommandEntry Commands[] = {
    {"wait", CommandKind::Wait, 1, 1},      {"frames", CommandKind::Frames, 1, 1},
    {"down", CommandKind::Down, 1, 1},      {"move", CommandKind::Move, 1, 1},
    {"up", CommandKind::Up, 1, 1},          {"cancel", CommandKind::Cancel, 1, 1},
    {"tap", CommandKind::Tap, 1, 1},        {"hold", CommandKind::Hold, 2, 2},
    {"drag", CommandKind::Drag, 2, 4},      {"key", CommandKind::Key, 1, 1},
    {"app", CommandKind::AppBackground, 1, 1}, {"call", CommandKind::CallBanner, 1, 3},
    {"expect", CommandKind::Expect, 1, 4},  {"mark", CommandKind::Mark, 0, 0},
    {"dump", CommandKind::Dump, 0, 1},      {"data", CommandKind::Data, 0, 0},
    {"shot", CommandKind::Shot, 1, 1},      {"echo", CommandKind::Echo, 0, -1},
    {"monkey", CommandKind::Monkey, 1, 2},  {"stats", CommandKind::Stats, 0, 0},
};

// Keys by name; the back key is the engine's, the others keep the desktop host's own codes.
struct KeyEntry {
  std::string_view name;
  int code;
};
constexpr KeyEntry Keys[] = {
    {"back", eng::KeyCode::Back}, {"tab", 9}, {"enter", 13}, {"space", 32},
};

// Checks on one node: the word and how many words follow it.
struct NodeCheck {
  std::string_view word;
  ExpectKind kind;
  int arguments;  // 0, 1, or 2 for "at X,Y [TOL]" (the tolerance optional)
};
constexpr NodeCheck NodeChecks[] = {
    {"visible", ExpectKind::Visible, 0}, {"hidden", ExpectKind::Hidden, 0},
    {"shown", ExpectKind::Shown, 0},     {"exists", ExpectKind::Exists, 0},
    {"missing", ExpectKind::Missing, 0}, {"picture", ExpectKind::Picture, 1},
    {"color", ExpectKind::Color, 1},     {"opacity", ExpectKind::Opacity, 1},
    {"at", ExpectKind::At, 2},
};

// Checks on the game as a whole: `expect WORD ARGUMENT`.
struct GameCheck {
  std::string_view word;
  ExpectKind kind;
};
constexpr GameCheck GameChecks[] = {
    {"house", ExpectKind::House},
    {"scene", ExpectKind::Scene},
    {"event", ExpectKind::Event},
    {"no-event", ExpectKind::NoEvent},
};

constexpr int MaxMoves = 10000;
constexpr int MaxMonkeyEvents = 10000000;

// The pointer leads into the constexpr table, so it stays valid for the whole run. Null means the
// word is no node check, which parseExpect also uses to tell the two forms of expect apart.
const NodeCheck* findNodeCheck(const std::string& word) {
  for (const NodeCheck& c : NodeChecks) {
    if (c.word == word) return &c;
  }
  return nullptr;
}

// Holds a reference to the caller's error string, which must outlive it. The reading methods
// return true with the output set or false on failure, so callers can chain them with && and keep
// the first reason.
class Reader {
 public:
  explicit Reader(std::string& error) : _error(error) {}

  bool fail(std::string reason) {
    _error = std::move(reason);
    return false;
  }
  bool target(const std::string& word, Target& out) {
    auto t = parseTarget(word, _error);
    if (!t) return false;
    out = *t;
    return true;
  }
  bool seconds(const std::string& word, int& frames, const char* what) {
    auto s = parseNumber(word);
    if (!s || *s < 0) return fail(std::string("bad ") + what + " \"" + word + "\" (want seconds >= 0)");
    // The limit also keeps the frame count well inside an int: 3600 s is 216000 frames.
    if (*s > MaxWaitSeconds) return fail(std::string(what) + " " + word + " is longer than an hour");
    frames = secondsToFrames(*s);
    return true;
  }
  bool integer(const std::string& word, int& out, int lo, int hi, const char* what) {
    auto n = parseInteger(word);
    if (!n || *n < lo || *n > hi) {
      return fail(std::string("bad ") + what + " \"" + word + "\" (want a whole number from " +
                  std::to_string(lo) + " to " + std::to_string(hi) + ")");
    }
    out = *n;
    return true;
  }

 private:
  std::string& _error;
};

// The key's code goes into count. A single lower-case letter or digit stands for its own character
// code, so a gives 97 and 7 gives 55; a capital letter is refused.
bool parseKey(const std::string& name, Command& c, Reader& r) {
  for (const KeyEntry& k : Keys) {
    if (k.name == name) {
      c.count = k.code;
      return true;
    }
  }
  bool single = name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'));
  if (single) {
    c.count = name[0];
    return true;
  }
  return r.fail("unknown key \"" + name + "\" (back, tab, enter, space, a-z, 0-9)");
}

bool parseColor(const std::string& word, Command& c, Reader& r) {
  int parts[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    std::size_t comma = word.find(',', start);
    // The first two parts must end at a comma and the third must not, so 1,2 and 1,2,3,4 both
    // break out to the error. For the last part comma is npos, and substr takes all that is left.
    if ((i < 2) == (comma == std::string::npos)) break;
    auto v = parseInteger(word.substr(start, comma - start));
    if (!v || *v < 0 || *v > 255) break;
    parts[i] = *v;
    if (i == 2) {
      c.color = eng::Color3B{static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
                             static_cast<uint8_t>(parts[2])};
      return true;
    }
    start = comma + 1;
  }
  return r.fail("bad colour \"" + word + "\" (want R,G,B from 0 to 255)");
}

bool parseExpect(const std::vector<std::string>& w, Command& c, Reader& r) {
  const std::size_t n = w.size();
  // With three words the line may be a game check, but a node check in the last place wins: expect
  // house 3 asks for the house number, while expect house visible looks at a target written house.
  if (n == 3 && !findNodeCheck(w[2])) {
    for (const GameCheck& g : GameChecks) {
      if (g.word != w[1]) continue;
      c.expect = g.kind;
      c.text = w[2];
      if (g.kind == ExpectKind::House) return r.integer(w[2], c.count, 0, 1000, "house");
      return true;
    }
  }
  if (n < 3) return r.fail("expect needs a target and what to check");
  const NodeCheck* check = findNodeCheck(w[2]);
  if (!check) return r.fail("unknown check \"" + w[2] + "\"");
  // Counts the words after the check word: expect T at 10,20 5 has n = 5 and given = 2. The test
  // has to pass before the switch below reads w[3].
  std::size_t given = n - 3;
  bool countOk = check->arguments == 2 ? given == 1 || given == 2
                                       : given == static_cast<std::size_t>(check->arguments);
  if (!countOk) return r.fail("wrong number of words for expect ... " + w[2]);
  c.expect = check->kind;
  c.hasTarget = true;
  if (!r.target(w[1], c.target)) return false;
  if (c.target.isPoint()) return r.fail("expect checks a node; " + w[1] + " is a window point");
  switch (check->kind) {
    case ExpectKind::Picture:
      c.text = w[3];
      return true;
    case ExpectKind::Color:
      return parseColor(w[3], c, r);
    case ExpectKind::Opacity:
      return r.integer(w[3], c.count, 0, 255, "opacity");
    case ExpectKind::At: {
      auto p = parsePair(w[3]);
      if (!p) return r.fail("bad point \"" + w[3] + "\" (want X,Y)");
      c.point = eng::Vec2(static_cast<float>(p->first), static_cast<float>(p->second));
      if (given == 2) {
        auto tol = parseNumber(w[4]);
        if (!tol || *tol < 0) return r.fail("bad tolerance \"" + w[4] + "\"");
        c.tolerance = static_cast<float>(*tol);
      }
      return true;
    }
    default:
      return true;
  }
}

bool parseArguments(const std::vector<std::string>& w, Command& c, Reader& r) {
  switch (c.kind) {
    case CommandKind::Wait:
      return r.seconds(w[1], c.frames, "wait");
    case CommandKind::Frames:
      return r.integer(w[1], c.count, 0, secondsToFrames(MaxWaitSeconds), "frame count");
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
    case CommandKind::Cancel:
    case CommandKind::Tap:
      c.hasTarget = true;
      return r.target(w[1], c.target);
    case CommandKind::Hold:
      c.hasTarget = true;
      return r.target(w[1], c.target) && r.seconds(w[2], c.frames, "hold");
    case CommandKind::Drag:
      c.hasTarget = true;
      // Half a second gives 30 frames. These two defaults stand unless the optional words replace
      // them, so they have to be set before the chain below runs.
      c.frames = secondsToFrames(0.5);
      c.count = 10;
      return r.target(w[1], c.target) && r.target(w[2], c.target2) &&
             (w.size() < 4 || r.seconds(w[3], c.frames, "drag time")) &&
             (w.size() < 5 || r.integer(w[4], c.count, 1, MaxMoves, "move count"));
    case CommandKind::Key:
      return parseKey(w[1], c, r);
    case CommandKind::AppBackground:
      if (w[1] == "foreground") {
        c.kind = CommandKind::AppForeground;
        return true;
      }
      return w[1] == "background" || r.fail("app needs background or foreground");
    case CommandKind::CallBanner:
      if (w[1] == "banner" && w.size() == 2) return true;
      // The size test comes before w[2] is read, since the table lets call through with a single
      // argument.
      if (w[1] != "reward" || w.size() != 4 || (w[2] != "true" && w[2] != "false")) {
        return r.fail("call needs banner, or reward true|false N");
      }
      c.kind = CommandKind::CallReward;
      c.flag = w[2] == "true";
      return r.integer(w[3], c.count, -1000000, 1000000, "reward count");
    case CommandKind::Expect:
      return parseExpect(w, c, r);
    case CommandKind::Dump:
      c.hasTarget = w.size() == 2;
      return !c.hasTarget || r.target(w[1], c.target);
    case CommandKind::Shot:
      c.text = w[1];
      return !c.text.empty() || r.fail("shot needs a file path");
    case CommandKind::Echo:
      for (std::size_t i = 1; i < w.size(); ++i) c.text += (i > 1 ? " " : "") + w[i];
      return true;
    case CommandKind::Monkey:
      c.frames = secondsToFrames(0.3);
      return r.integer(w[1], c.count, 0, MaxMonkeyEvents, "event count") &&
             (w.size() < 3 || r.seconds(w[2], c.frames, "monkey pause"));
    // Mark, data and stats take no arguments, so the word count has already settled them.
    default:
      return true;
  }
}

}  // namespace

// Rounding can turn a short positive time into no frames at all: 0.01 s is 0.6 of a frame and
// becomes 1, while 0.004 s is 0.24 and becomes 0. The cast to int has no range check of its own;
// Reader::seconds bounds the value before it calls this.
int secondsToFrames(double seconds) {
  return static_cast<int>(std::lround(seconds * FramesPerSecond));
}

std::optional<Command> parseCommand(int line, const std::vector<std::string>& words,
                                    std::string& error) {
  if (words.empty()) {
    error = "no command";
    return std::nullopt;
  }
  const CommandEntry* entry = nullptr;
  for (const CommandEntry& e : Commands) {
    if (e.name == words[0]) entry = &e;
  }
  if (!entry) {
    error = "unknown command \"" + words[0] + "\"";
    return std::nullopt;
  }
  int given = static_cast<int>(words.size()) - 1;
  // A maxWords of -1 switches the upper test off, as echo needs; for drag, 2 to 4 arguments pass.
  if (given < entry->minWords || (entry->maxWords >= 0 && given > entry->maxWords)) {
    error = "wrong number of words for " + words[0];
    return std::nullopt;
  }
  Command command;
  command.line = line;
  command.kind = entry->kind;
  Reader reader(error);
  if (!parseArguments(words, command, reader)) return std::nullopt;
  return command;
}

}  // namespace automation
