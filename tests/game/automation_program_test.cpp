// The real program headless, as other tools run it: the same script and seed print the same
// bytes, `data` carries every key, the random player runs clean, pictures are written, and the
// exit codes say what went wrong.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string out;
};

// This test program's own folder, removed when it ends; the program it runs keeps its headless
// photos there too.
const fs::path& scratch() {
  static const testsupport::TempFolder folder("play_program");
  return folder.path();
}

// Runs the program with the arguments (standard error goes to `errFile` when given).
ProgramRun runProgram(const std::string& args, const std::string& input = "",
               const std::string& errFile = "/dev/null") {
  fs::path in = scratch() / "stdin.txt";
  std::ofstream(in, std::ios::binary) << input;
  std::string command = "TMPDIR='" + scratch().string() + "' " + SCHOOLTRIP_PROGRAM + " " + args +
                        " < " + in.string() + " 2> " + errFile;
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ProgramRun runScript(const std::string& script, const std::string& extra = "") {
  fs::path file = scratch() / "script.play";
  std::ofstream(file, std::ios::binary) << script;
  return runProgram("--headless --script " + file.string() + " " + extra);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool hasKind(const std::string& out, const std::string& kind) {
  for (const std::string& line : linesOf(out)) {
    std::size_t space = line.find(' ');
    if (space != std::string::npos && line.compare(space + 1, kind.size() + 1, kind + " ") == 0) {
      return true;
    }
  }
  return false;
}

constexpr const char* ToTheMap = "wait 5.5\ntap begin3\nwait 1\n";

TEST(PlayProgram, SameScriptAndSeedPrintTheSameBytes) {
  const std::string script = std::string(ToTheMap) + "monkey 300\ndata\ndump\n";
  ProgramRun first = runScript(script, "--seed 7");
  ProgramRun second = runScript(script, "--seed 7");
  ProgramRun other = runScript(script, "--seed 8");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  EXPECT_GT(linesOf(first.out).size(), 50u);
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out, other.out);
}

TEST(PlayProgram, MonkeyFromTheStartScreenRunsCleanAndRepeats) {
  const std::string script = "wait 5.5\nmonkey 5000\necho end\n";
  ProgramRun first = runScript(script);
  ASSERT_EQ(first.exitCode, 0) << first.out.substr(first.out.size() > 2000 ? first.out.size() - 2000 : 0);
  EXPECT_FALSE(hasKind(first.out, "error"));
  EXPECT_TRUE(hasKind(first.out, "echo"));
  // Five thousand touches on a child's game leave the start screen for sure.
  EXPECT_TRUE(hasKind(first.out, "house"));
  ProgramRun second = runScript(script);
  EXPECT_EQ(first.out, second.out);
}

TEST(PlayProgram, DataCarriesEveryKey) {
  ProgramRun run = runScript(std::string(ToTheMap) + "data\n");
  ASSERT_EQ(run.exitCode, 0);
  std::string line;
  for (const std::string& l : linesOf(run.out)) {
    if (l.find(" data ") != std::string::npos) line = l.substr(l.find(" data ") + 6);
  }
  ASSERT_FALSE(line.empty()) << run.out;
  nlohmann::json data = nlohmann::json::parse(line);
  for (const char* key : {"house", "curIdx", "lastIdx", "isSound", "menuOffY", "rewardCacheDone",
                          "rewardCount", "reward", "runningTotal", "totalHundreds", "totalTens",
                          "totalUnits", "scannedCount", "checkoutVisits", "shoppersDone",
                          "shopperQueue", "goods", "labelledGoods", "loopEffects"}) {
    EXPECT_TRUE(data.contains(key)) << key;
  }
  EXPECT_EQ(data["house"], 0);
  EXPECT_EQ(data["isSound"], true);
  ASSERT_EQ(data["reward"].size(), 30u);
  for (const char* who : {"teacher", "boy", "girl1", "girl2"}) {
    EXPECT_TRUE(data["goods"].contains(who) && data["goods"][who].is_array()) << who;
  }
}

TEST(PlayProgram, PhoneCallbacksReachTheGame) {
  ProgramRun run = runScript(std::string(ToTheMap) +
                      "call reward true 2\ncall banner\ndata\n", "--size 600x800");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find(" log _isRewardCacheDone = true :2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"rewardCacheDone\":true,\"rewardCount\":2"), std::string::npos);
  // 120 design points of a 1024-point design on an 800-point window.
  EXPECT_NE(run.out.find("\"menuOffY\":-93.75"), std::string::npos);
}

TEST(PlayProgram, ShotWritesAPictureOfTheWindowSize) {
  fs::path picture = scratch() / "start.png";
  fs::remove(picture);
  ProgramRun run = runScript("wait 6\nshot " + picture.string() + "\n", "--size 600x800");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_FALSE(hasKind(run.out, "error"));
  std::string error;
  auto image = eng::Image::tryLoad(picture.string(), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 600);
  EXPECT_EQ(image->height, 800);
  // The start button sits above the middle of the window: not the black behind it.
  eng::Color4B button = image->pixel(300, 800 - 547);
  EXPECT_NE(button, (eng::Color4B{0, 0, 0, 255}));

  ProgramRun unwritable = runScript("shot /nonexistent-folder/x.png\n");
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_NE(unwritable.out.find("error line 1: shot: cannot write /nonexistent-folder/x.png ("),
            std::string::npos)
      << unwritable.out;
}

// A headless shot is drawn in memory: once the picture is written, the program has mapped no
// GL driver (no EGL vendor library, no dri driver, no LLVM of a software GPU). Asked in the
// middle of a conversation, while the program still runs.
TEST(PlayProgram, AShotStartsNoGLDriver) {
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const fs::path picture = scratch() / "no_driver.png";
  fs::remove(picture);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    setenv("TMPDIR", scratch().c_str(), 1);
    execl(SCHOOLTRIP_PROGRAM, SCHOOLTRIP_PROGRAM, "--headless", "--script", "-", nullptr);
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  const std::string commands = "wait 6\nshot " + picture.string() + "\n";
  ASSERT_EQ(write(toChild[1], commands.data(), commands.size()), ssize_t(commands.size()));
  std::string out;
  char buffer[4096];
  while (out.find("done 2") == std::string::npos) {
    const ssize_t n = read(fromChild[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, size_t(n));
  }
  std::ifstream mapsFile("/proc/" + std::to_string(child) + "/maps");
  const std::string maps((std::istreambuf_iterator<char>(mapsFile)),
                         std::istreambuf_iterator<char>());
  close(toChild[1]);
  while (read(fromChild[0], buffer, sizeof buffer) > 0) {
  }
  close(fromChild[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_NE(out.find("done 2"), std::string::npos) << out;
  EXPECT_EQ(out.find(" error "), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(picture));
  ASSERT_FALSE(maps.empty());
  for (const char* driver : {"libLLVM", "/dri/", "_dri.so", "libEGL_mesa", "libgallium"}) {
    EXPECT_EQ(maps.find(driver), std::string::npos) << driver << " is mapped";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The `stats` lines of a run, in order.
std::vector<nlohmann::json> statsOf(const std::string& out) {
  std::vector<nlohmann::json> lines;
  for (const std::string& l : linesOf(out)) {
    const std::size_t at = l.find(" stats ");
    if (at != std::string::npos) lines.push_back(nlohmann::json::parse(l.substr(at + 7)));
  }
  return lines;
}

std::string scenario(const std::string& name) {
  std::ifstream in(std::string(SCHOOLTRIP_SCENARIOS) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PlayProgram, StatsCarriesEveryKeyWithFiguresOfWhatWasDrawn) {
  ProgramRun run = runScript(scenario("stats_figures.play"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<nlohmann::json> stats = statsOf(run.out);
  ASSERT_EQ(stats.size(), 4u) << run.out;
  for (const nlohmann::json& s : stats) {
    for (const char* key : {"frames", "drawCalls", "quads", "textureBinds", "allocations",
                            "actions", "timers", "nodes"}) {
      ASSERT_TRUE(s.contains(key)) << key << " in " << s.dump();
      EXPECT_TRUE(s[key].is_number_integer() && s[key] >= 0) << key << " in " << s.dump();
    }
    // A texture is bound for a draw call only when it changes.
    EXPECT_LE(s["textureBinds"], s["drawCalls"]) << s.dump();
    EXPECT_LE(s["drawCalls"], s["quads"]) << s.dump();
  }
  // Nothing drawn through a real renderer yet: headless frames draw only for shots.
  EXPECT_EQ(stats[0]["frames"], 0);
  EXPECT_EQ(stats[0]["drawCalls"], 0);
  EXPECT_EQ(stats[1]["frames"], 60);
  EXPECT_EQ(stats[1]["drawCalls"], 0);
  EXPECT_GE(stats[1]["nodes"], 1);
  // The shot's figures: the logo screen is one picture or a few.
  EXPECT_GE(stats[2]["drawCalls"], 1);
  EXPECT_GE(stats[2]["textureBinds"], 1);
  // The map has its car, its stations and the menu.
  EXPECT_GT(stats[3]["nodes"], stats[1]["nodes"]);
  EXPECT_GT(stats[3]["frames"], stats[2]["frames"]);
  EXPECT_GE(stats[3]["actions"], 1);
  // The shot stays the last frame drawn until another is.
  EXPECT_EQ(stats[3]["drawCalls"], stats[2]["drawCalls"]);
}

// Draw calls are fixed by what a screen shows and how its pictures share pages, not by the
// machine: the renderer's batching keeps every supermarket screen and the map within budget.
TEST(PlayProgram, GlFramesOfTheSupermarketChainStayWithinTheDrawCallBudget) {
  constexpr int Budget = 8;
  std::string script;
  std::istringstream chain(scenario("supermarket_chain.play"));
  // The chain's shots are taken mid-play on each screen: the figures are read there instead,
  // and on the map where the chain checks the car, as it reaches the map and as it comes back.
  // A small window costs the software GL little; the car's place in it is not the chain's.
  for (std::string line; std::getline(chain, line);) {
    const bool shot = line.rfind("shot ", 0) == 0;
    const bool car = line.rfind("expect xiaochehoumian at", 0) == 0;
    script += shot || car ? "stats\n" : line + "\n";
  }
  ProgramRun run = runScript(script, "--gl --size 192x256");
  if (run.exitCode == 3) GTEST_SKIP() << "no offscreen GL context on this machine";
  ASSERT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
  const std::vector<nlohmann::json> stats = statsOf(run.out);
  ASSERT_EQ(stats.size(), 6u);
  for (const nlohmann::json& s : stats) {
    EXPECT_GE(s["drawCalls"], 1) << s.dump();
    EXPECT_LE(s["drawCalls"], Budget) << s.dump();
  }
}

TEST(PlayProgram, GlWithoutAnyContextIsOneLineAndExitThree) {
  fs::path err = scratch() / "err.txt";
  // Mesa finds no driver at all here.
  const std::string command = "LIBGL_DRIVERS_PATH=/nonexistent TMPDIR='" + scratch().string() +
                              "' " + SCHOOLTRIP_PROGRAM + " --headless --gl --script - < /dev/null 2> " +
                              err.string() + " > /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int ours = 0;
  for (const std::string& l : linesOf(text)) ours += l.rfind("schooltrip:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(ours, 1) << text;
}

TEST(PlayProgram, ExitCodesAndTheLinesThatExplainThem) {
  struct Case {
    const char* script;
    int exitCode;
    const char* line;
  };
  const Case cases[] = {
      {"wait 2\nexpect scene StartScene\n", 0, "2.000 ok line 2\n"},
      {"wait 2\nexpect scene GameScene\n", 1,
       "2.000 fail line 2: expected scene GameScene, found StartScene\n"},
      {"wait 2\nfly away\necho never\n", 2, "2.000 error line 2: unknown command \"fly\"\n"},
      {"wait two\n", 2, "0.000 error line 1: bad wait \"two\""},
      {"wait 2\ntap begin9\necho never\n", 2, "2.000 error line 2: no node begin9"},
  };
  for (const Case& c : cases) {
    ProgramRun run = runScript(c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << c.script << run.out;
    EXPECT_EQ(run.out.find("never"), std::string::npos) << c.script;
  }
}

TEST(PlayProgram, AScriptThatCannotBeReadIsOneLineOnStandardError) {
  fs::path err = scratch() / "err.txt";
  for (const std::string& path : {std::string("/nonexistent/x.play"), scratch().string()}) {
    ProgramRun run = runProgram("--headless --script " + path, "", err.string());
    EXPECT_EQ(run.exitCode, 2) << path;
    EXPECT_EQ(run.out, "") << path;
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(linesOf(text).size(), 1u) << text;
  }
}

TEST(PlayProgram, BadArgumentsAreOneLineAndExitTwo) {
  fs::path err = scratch() / "err.txt";
  for (const char* args : {"--size 12", "--seed abc", "--reward-video sometimes", "--whatever",
                           "--headless", "--assets /nonexistent/pack"}) {
    ProgramRun run = runProgram(args, "", err.string());
    EXPECT_EQ(run.exitCode, 2) << args;
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(linesOf(text).size(), 1u) << args << ": " << text;
  }
}

TEST(PlayProgram, ConversationEndsEachCommandWithDone) {
  ProgramRun run = runProgram("--headless --script -", "wait 1.6\n# a comment\nexpect scene StartScene\nnope\nwait 1\n");
  EXPECT_EQ(run.exitCode, 2);
  std::vector<std::string> lines = linesOf(run.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 1], "done 4");
  EXPECT_EQ(lines[lines.size() - 2], "1.600 error line 4: unknown command \"nope\"");
  EXPECT_EQ(lines[lines.size() - 3], "done 3");
  EXPECT_EQ(lines[lines.size() - 4], "1.600 ok line 3");
  EXPECT_NE(run.out.find("\ndone 1\n"), std::string::npos);
  EXPECT_NE(run.out.find("\ndone 2\n"), std::string::npos);
}

// The path a run's photo panel was given for its picture, or "" when none was asked for.
std::string photoPath(const std::string& out) {
  const std::string marker = "platform getSDPictures -> ";
  std::size_t at = out.find(marker);
  if (at == std::string::npos) return "";
  at += marker.size();
  return out.substr(at, out.find('\n', at) - at);
}

// Runs at the same time must not write over each other's photos: each run has a folder of its
// own, the same one every time it is run again (so its output stays the same).
TEST(PlayProgram, PhotosOfEveryRunGoToAFolderOfItsOwn) {
  const std::string photo = std::string(ToTheMap) +
                            "tap anniu3\nwait 1.1\ntap anniu8\nwait 0.5\ntap print_photos\nwait 0.3\n";
  const ProgramRun first = runScript(photo);
  const ProgramRun again = runScript(photo);
  const ProgramRun otherSeed = runScript(photo, "--seed 9");
  const ProgramRun otherScript = runScript(photo + "wait 1\n");
  const std::string path = photoPath(first.out);
  ASSERT_FALSE(path.empty()) << first.out;
  EXPECT_EQ(photoPath(again.out), path);
  EXPECT_EQ(first.out, again.out);
  const fs::path folder = fs::path(path).parent_path();
  for (const ProgramRun* other : {&otherSeed, &otherScript}) {
    const std::string otherPath = photoPath(other->out);
    ASSERT_FALSE(otherPath.empty());
    EXPECT_NE(fs::path(otherPath).parent_path(), folder);
    fs::remove_all(fs::path(otherPath).parent_path());
  }
  EXPECT_NE(folder.filename().string(), "schooltrip-headless");
  fs::remove_all(folder);
}

}  // namespace
