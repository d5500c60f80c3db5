// Play-script lines: words, quotes and comments; commands and their arguments; targets; the
// program's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/automation/Command.h"
#include "game/automation/CommandLine.h"
#include "game/automation/ScriptWords.h"
#include "game/automation/Target.h"

namespace {

using automation::Command;
using automation::CommandKind;
using automation::ExpectKind;
using Words = std::vector<std::string>;

struct WordsCase {
  std::string line;
  Words words;
};

TEST(ScriptWords, SplitsQuotesAndComments) {
  // A # opens a comment at the start of a line, or at the start of a later word when no number
  // follows it. So "tap #5" and "tap #-1" keep their tags while "wait 1 # the rest" loses its
  // tail. Inside a word or quotes it is plain text. Quotes can also make an empty word.
  const WordsCase cases[] = {
      {"tap begin3", {"tap", "begin3"}},
      {"  wait \t 1.5  ", {"wait", "1.5"}},
      {"expect event \"effect play buttonup.mp3\"", {"expect", "event", "effect play buttonup.mp3"}},
      {"# a whole comment", {}},
      {"#12 is a comment at the start of a line too", {}},
      {"", {}},
      {"wait 1 # the rest is a comment", {"wait", "1"}},
      {"tap #5", {"tap", "#5"}},
      {"tap #-1", {"tap", "#-1"}},
      {"tap name#5", {"tap", "name#5"}},
      {"echo \"a # b\"", {"echo", "a # b"}},
      {"echo \"say \\\"hi\\\"\"", {"echo", "say \"hi\""}},
      {"echo \"\"", {"echo", ""}},
      {"echo 你好", {"echo", "你好"}},
  };
  for (const WordsCase& c : cases) {
    // A blank or comment line succeeds with no words, so the optional must hold a value even where
    // the expected list is empty.
    std::string error;
    auto words = automation::splitWords(c.line, error);
    ASSERT_TRUE(words) << c.line << ": " << error;
    EXPECT_EQ(*words, c.words) << c.line;
  }
}

TEST(ScriptWords, RefusesBrokenLines) {
  // The second string is a piece of the error text; for bad bytes it is the first byte of the
  // broken sequence. The NUL row passes its length, 7, because a string built from the bare
  // literal would end at the NUL. The 0x80 row shows that comments are checked too.
  const std::pair<std::string, std::string> cases[] = {
      {"echo \"not closed", "quote"},
      {std::string("tap a\0b", 7), "0x00"},
      {"tap \x01", "0x01"},
      {"echo \xff", "0xFF"},
      {"echo \xc3", "0xC3"},
      {"# \x80 hidden in a comment", "0x80"},
      // Well-formed bytes that are still not UTF-8: an encoded surrogate, a code point above
      // U+10FFFF and an overlong slash.
      {"echo \xed\xa0\x80", "0xED"},
      {"echo \xf4\x90\x80\x80", "0xF4"},
      {"echo \xe0\x80\xaf", "0xE0"},
      {"echo \xc0\xaf", "0xC0"},
  };
  for (const auto& [line, reason] : cases) {
    std::string error;
    EXPECT_FALSE(automation::splitWords(line, error)) << line;
    EXPECT_NE(error.find(reason), std::string::npos) << line << " gave: " << error;
  }
}

// Two million characters must come back as one word of the same size, so the splitter may not cut
// or refuse a line at some smaller limit.
TEST(ScriptWords, KeepsLinesOfAnyLength) {
  std::string word(2'000'000, 'x');
  std::string error;
  auto words = automation::splitWords("echo " + word, error);
  ASSERT_TRUE(words);
  ASSERT_EQ(words->size(), 2u);
  EXPECT_EQ((*words)[1].size(), word.size());
}

// Takes a line through both stages, words and then command. Either can refuse, which gives nullopt
// with the reason in error. The 7 is the line number that ReadsArgumentsInFrames expects back.
std::optional<Command> parse(const std::string& line, std::string& error) {
  auto words = automation::splitWords(line, error);
  if (!words) return std::nullopt;
  return automation::parseCommand(7, *words, error);
}

TEST(ScriptCommands, RefusesWhatIsNotACommand) {
  // The second string need only occur somewhere in the error. Several rows sit just past a limit:
  // 3601 seconds is one over the hour, opacity 256 is one over a byte, and a drag may not have 0
  // moves. "expect @1,2 visible" fails because a window point names no node to check.
  const std::pair<std::string, std::string> cases[] = {
      {"bogus 1", "unknown command \"bogus\""},
      {"wait abc", "bad wait \"abc\""},
      {"wait -1", "bad wait"},
      {"wait nan", "bad wait"},
      {"wait 3601", "longer than an hour"},
      {"frames 1.5", "bad frame count"},
      {"tap", "wrong number of words"},
      {"tap a b", "wrong number of words"},
      {"drag a", "wrong number of words"},
      {"drag a b 0.5 0", "bad move count"},
      {"key warp", "unknown key \"warp\""},
      {"app sleep", "background or foreground"},
      {"call reward maybe 1", "reward true|false"},
      {"call banner now", "call needs banner"},
      {"expect begin3 glowing", "unknown check \"glowing\""},
      {"expect begin3 color 1,2", "bad colour"},
      {"expect begin3 color 1,2,300", "bad colour"},
      {"expect begin3 opacity 256", "bad opacity"},
      {"expect begin3 at 10", "bad point"},
      {"expect @1,2 visible", "window point"},
      {"expect house x", "bad house"},
      {"monkey -1", "bad event count"},
      {"tap @1", "bad point"},
      {"tap a[x]", "bad index"},
      {"tap a#x", "bad tag"},
      {"tap #x", "wrong number of words"},  // "#x" begins a comment, so tap lacks its target
      {"tap a//b", "empty name"},
      {"mark now", "wrong number of words"},
  };
  for (const auto& [line, reason] : cases) {
    std::string error;
    EXPECT_FALSE(parse(line, error)) << line;
    EXPECT_NE(error.find(reason), std::string::npos) << line << " gave: " << error;
  }
}

TEST(ScriptCommands, ReadsArgumentsInFrames) {
  // Times are expected in frames at 60 a second, while count holds the command's whole number:
  // frames to run, moves of a drag, a key code, a reward or random events.
  struct Case {
    std::string line;
    CommandKind kind;
    int frames;
    int count;
  };
  // Seconds round to the nearest frame: 0.01 * 60 = 0.6 gives 1, and 0.008 * 60 = 0.48 gives 0.
  // The short forms pin the defaults: a drag takes 30 frames in 10 moves, and the monkey's time is
  // 18 frames, or 0.3 s.
  const Case cases[] = {
      {"wait 1.5", CommandKind::Wait, 90, 0},
      {"wait 0.01", CommandKind::Wait, 1, 0},
      {"wait 0.008", CommandKind::Wait, 0, 0},
      {"frames 7", CommandKind::Frames, 0, 7},
      {"hold begin3 0.25", CommandKind::Hold, 15, 0},
      {"drag a b", CommandKind::Drag, 30, 10},
      {"drag a b 1 4", CommandKind::Drag, 60, 4},
      {"key back", CommandKind::Key, 0, 6},
      {"key a", CommandKind::Key, 0, 'a'},
      {"monkey 10", CommandKind::Monkey, 18, 10},
      {"monkey 10 1", CommandKind::Monkey, 60, 10},
      {"call reward true 3", CommandKind::CallReward, 0, 3},
      {"app foreground", CommandKind::AppForeground, 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto command = parse(c.line, error);
    ASSERT_TRUE(command) << c.line << ": " << error;
    EXPECT_EQ(command->kind, c.kind) << c.line;
    EXPECT_EQ(command->frames, c.frames) << c.line;
    EXPECT_EQ(command->count, c.count) << c.line;
    EXPECT_EQ(command->line, 7);
  }
}

TEST(ScriptCommands, TellsGameChecksFromNodesNamedLikeThem) {
  std::string error;
  // The word after house decides. A number makes it the game's own check, with no node to find; a
  // check word such as visible makes house a node's name. "expect house x" is neither, and the
  // table of refusals has it as a bad house.
  auto house = parse("expect house 4", error);
  ASSERT_TRUE(house);
  EXPECT_EQ(house->expect, ExpectKind::House);
  EXPECT_EQ(house->count, 4);
  EXPECT_FALSE(house->hasTarget);

  auto node = parse("expect house visible", error);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->expect, ExpectKind::Visible);
  ASSERT_TRUE(node->hasTarget);
  EXPECT_EQ(node->target.path.at(0).name, "house");

  auto at = parse("expect begin3 at 10,20 5", error);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->point, eng::Vec2(10, 20));
  EXPECT_FLOAT_EQ(at->tolerance, 5);

  auto color = parse("expect zhentong color 166,166,166", error);
  ASSERT_TRUE(color);
  EXPECT_EQ(color->color, (eng::Color3B{166, 166, 166}));

  auto event = parse("expect no-event \"house 0\"", error);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->expect, ExpectKind::NoEvent);
  EXPECT_EQ(event->text, "house 0");
}

// The names, tags and indexes run in parallel, one entry for each step of the path, so a row must
// give all three the same length. A window point sets point and leaves them empty.
struct TargetCase {
  std::string word;
  std::optional<eng::Vec2> point;
  std::vector<std::string> names;
  std::vector<std::optional<int>> tags;
  std::vector<int> indexes;
  eng::Vec2 offset;
};

// Points and offsets that no float touch point can hold used to become infinite touches.
TEST(ScriptTargets, RefusesPointsAndOffsetsBeyondAMillion) {
  // 1e308 still fits a double but not a float, and the 44-digit offset, about 1.2e43, is past the
  // float maximum of about 3.4e38. The other two rows are ordinary numbers over a million.
  for (const char* word : {"@1e308,1e308", "@1,2000000", "begin3+12345678901234567890123456789012345678901234,0",
                           "begin3-1,10000000"}) {
    std::string error;
    EXPECT_FALSE(automation::parseTarget(word, error)) << word;
    EXPECT_NE(error.find("bad"), std::string::npos) << word << " gave: " << error;
  }
  // The limit itself is still accepted, with either sign.
  std::string error;
  EXPECT_TRUE(automation::parseTarget("@-1000000,1000000", error)) << error;
}

TEST(ScriptTargets, ReadsEveryForm) {
  // A step without a tag reads as nullopt rather than -1, since #-1 is a tag a script can ask for.
  // Without an index it reads as 0, the first match. A dash starts an offset when a pair of
  // numbers follows: begin3-40,10 is begin3 moved by (-40, 10), while car-body keeps its dash in
  // the name.
  const TargetCase cases[] = {
      {"begin3", {}, {"begin3"}, {std::nullopt}, {0}, {}},
      {"button/begin3", {}, {"button", "begin3"}, {std::nullopt, std::nullopt}, {0, 0}, {}},
      {"#1113", {}, {""}, {1113}, {0}, {}},
      {"#-1", {}, {""}, {-1}, {0}, {}},
      {"shuzi#3", {}, {"shuzi"}, {3}, {0}, {}},
      {"item[2]", {}, {"item"}, {std::nullopt}, {2}, {}},
      {"#1113/item#4[1]", {}, {"", "item"}, {1113, 4}, {0, 1}, {}},
      {"@10,20", eng::Vec2(10, 20), {}, {}, {}, {}},
      {"@-5,10.5", eng::Vec2(-5, 10.5f), {}, {}, {}, {}},
      {"begin3+10,-5", {}, {"begin3"}, {std::nullopt}, {0}, eng::Vec2(10, -5)},
      {"begin3-40,10", {}, {"begin3"}, {std::nullopt}, {0}, eng::Vec2(-40, 10)},
      {"@1,2+3.5,4", eng::Vec2(1, 2), {}, {}, {}, eng::Vec2(3.5f, 4)},
      {"car-body", {}, {"car-body"}, {std::nullopt}, {0}, {}},
  };
  for (const TargetCase& c : cases) {
    std::string error;
    auto t = automation::parseTarget(c.word, error);
    ASSERT_TRUE(t) << c.word << ": " << error;
    EXPECT_EQ(t->point, c.point) << c.word;
    EXPECT_EQ(t->offset, c.offset) << c.word;
    // The sizes must agree before the loop indexes the parsed path.
    ASSERT_EQ(t->path.size(), c.names.size()) << c.word;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(t->path[i].name, c.names[i]) << c.word;
      EXPECT_EQ(t->path[i].tag, c.tags[i]) << c.word;
      EXPECT_EQ(t->path[i].index, c.indexes[i]) << c.word;
    }
  }
}

TEST(CommandLine, ReadsOptions) {
  const char* argv[] = {"schooltrip", "--headless", "--script", "-", "--seed", "42",
                        "--size", "600x800", "--no-ads", "--reward-video", "off", "--mute"};
  std::string error;
  auto line = automation::parseCommandLine(12, argv, error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->script, "-");
  EXPECT_EQ(line->seed, 42);
  EXPECT_EQ(line->width, 600);
  EXPECT_EQ(line->height, 800);
  EXPECT_FALSE(line->ads);
  EXPECT_FALSE(line->rewardVideo);
  EXPECT_TRUE(line->mute);
}

TEST(CommandLine, RefusesBadArguments) {
  // --headless alone is refused, though it passes with --script in ReadsOptions, and --script
  // a.play is refused when --headless is not given. The long seed has 23 digits, more than 64 bits
  // can hold.
  const std::vector<std::vector<const char*>> cases = {
      {"--size", "0x5"},          {"--size", "768"},         {"--size", "99999x10"},
      {"--seed", "x"},            {"--seed", "99999999999999999999999"},
      {"--reward-video", "maybe"}, {"--assets", "/nonexistent/folder"},
      {"--script"},               {"--headless"},            {"--script", "a.play"},
      {"--frobnicate"},
  };
  for (const auto& args : cases) {
    // Index 0 has to be the program's name, as main receives it, so that the first argument under
    // test stands at index 1.
    std::vector<const char*> argv = {"schooltrip"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string error;
    EXPECT_FALSE(automation::parseCommandLine(static_cast<int>(argv.size()), argv.data(), error))
        << args[0];
    EXPECT_FALSE(error.empty());
    // The program's own test counts one line on standard error for bad arguments, so the message
    // may hold no newline.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
