// The desktop program as a newcomer meets it: its command line and help, where it finds its
// pack, the exit without a display (run many times: the sanitizer build catches what half the
// runs got away with), an install into a prefix of its own that starts from there, the desktop
// files as the ecosystem's validators see them, and the window on a virtual screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Image.h"
#include "game/automation/CommandLine.h"
#include "program/AssetLocation.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The -1 stays when the pipe cannot be opened and is also set when the shell did not exit
// normally, so a run that never finished cannot match an expected 0 or 3.
struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// search or comparison in the caller rather than as an error here.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a shell command line; standard error is caught through a file of the test's own.
ProgramRun shell(const std::string& command, const fs::path& scratch) {
  const fs::path err = scratch / "stderr.txt";
  ProgramRun run;
  // The redirection is appended to the end of the line, so in a chain such as "cd / && env ..." it
  // catches the standard error of the last command.
  FILE* pipe = popen((command + " 2> '" + err.string() + "'").c_str(), "r");
  if (!pipe) return run;
  char buffer[65536];
  // Standard output is drained to its end before pclose, so a long output cannot block the child
  // on a full pipe. Standard error goes to a file, which leaves a single pipe to read.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  // pclose waits for the shell to end; the error file is read after that, when its text is
  // complete.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = slurp(err);
  return run;
}

// A final newline adds no empty line: "a\n" gives one line and "a\n\n" gives two. The tests that
// count lines rely on this.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool haveTool(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// The arguments are taken by value because the program name has to go in front, where argv[0]
// would be. An empty result means the line was refused, with the reason in error.
std::optional<automation::CommandLine> parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "schooltrip");
  return automation::parseCommandLine(int(args.size()), args.data(), error);
}

TEST(DesktopCommandLine, ShortFormsAndNameEqualsValueWork) {
  std::string error;
  auto line = parse({"-h"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->help);
  line = parse({"-v"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->version);

  line = parse({"--size=600x800", "--seed=42", "--reward-video=off"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->width, 600);
  EXPECT_EQ(line->height, 800);
  EXPECT_EQ(line->seed, 42);
  EXPECT_TRUE(line->seedGiven);
  EXPECT_FALSE(line->rewardVideo);

  // The result is replaced as a whole, so the seed given in the parse before must not show here.
  line = parse({"--fullscreen"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_FALSE(line->seedGiven) << "a window without --seed draws its seed from the clock";

  // Each reason is a fragment looked for inside the error text. The last case shows that names are
  // matched whole: "--sizes=1x1" must be refused under its own name, not read as --size with
  // something left over.
  const struct {
    std::vector<const char*> args;
    const char* reason;
  } bad[] = {
      {{"--size="}, "--size needs WxH"},
      {{"--size=12"}, "--size needs WxH"},
      {{"--mute=yes"}, "--mute takes no value"},
      {{"--seed=x"}, "--seed needs a whole number"},
      {{"-x"}, "unknown argument"},
      {{"--sizes=1x1"}, "--sizes takes no value"},
  };
  for (const auto& c : bad) {
    // Cleared for each case, so that a refusal without a message cannot pass on the reason left by
    // the case before.
    error.clear();
    EXPECT_FALSE(parse(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.args[0] << ": " << error;
  }
}

TEST(DesktopCommandLine, HelpHasALineForEveryOption) {
  const std::string help = automation::helpText();
  const std::vector<std::string> lines = linesOf(help);
  // Fatal, because lines[0] is read next and would be out of range for an empty help text.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], automation::Usage);
  for (const char* option : {"--size", "--fullscreen", "--mute", "--seed", "--assets", "--no-ads",
                             "--reward-video", "--headless", "--script", "--help", "--version"}) {
    int described = 0;
    // Starts at 1 because the usage line has just been compared as a whole and describes no single
    // option.
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      const std::size_t at = l.find(option);
      // In the column of forms, not where another option's meaning names it.
      if (at == std::string::npos || at > 24) continue;
      // The character after the name must end it: "--mute" followed by a space, a comma or the end
      // of the line counts, while a longer name such as "--mutes" does not.
      const char after = at + std::strlen(option) < l.size() ? l[at + std::strlen(option)] : ' ';
      if (after == ' ' || after == ',') ++described;
    }
    EXPECT_EQ(described, 1) << option << " has one line of its own";
  }
  // The built program must print the same bytes as the library's text, so any extra output on
  // standard output fails the comparison.
  ProgramRun run = shell(std::string(SCHOOLTRIP_PROGRAM) + " -h", fs::temp_directory_path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, help);
}

TEST(DesktopAssets, FoundBesideTheProgramInstalledOrBuiltAndTheEnvironmentWins) {
  // folders is the pretend disk: a path exists for the search exactly when it is in the set.
  // expected holds the source assets first, then the generated ones.
  struct Case {
    const char* name;
    std::set<std::string> folders;
    std::string sourceEnv, generatedEnv;
    std::vector<std::string> expected;
  };
  // The program folder is /opt/st/games throughout. In the installed case just the assets folder
  // exists, yet its generated_assets neighbour is expected with it. In the moved build tree
  // /src/assets is gone, so the answer is the assets folder one level above the program. With
  // nothing found, both paths fixed at build time come back.
  const Case cases[] = {
      {"installed", {"/opt/st/share/games/schooltrip/assets"}, "", "",
       {"/opt/st/share/games/schooltrip/assets", "/opt/st/share/games/schooltrip/generated_assets"}},
      {"build tree where it was built", {"/src/assets", "/opt/st/games/generated_assets"}, "", "",
       {"/src/assets", "/opt/st/games/generated_assets"}},
      {"build tree moved inside its source", {"/opt/st/games/generated_assets"}, "", "",
       {"/opt/st/assets", "/opt/st/games/generated_assets"}},
      {"nothing beside it", {}, "", "", {"/src/assets", "/build/generated_assets"}},
      {"the environment wins", {"/opt/st/share/games/schooltrip/assets"}, "/mine", "/gen",
       {"/mine", "/gen"}},
  };
  for (const Case& c : cases) {
    program::AssetSearch search;
    search.programFolder = "/opt/st/games";
    search.sourceEnv = c.sourceEnv;
    search.generatedEnv = c.generatedEnv;
    search.builtSource = "/src/assets";
    search.builtGenerated = "/build/generated_assets";
    // The lookup goes to the case's set instead of the real disk, so the result does not depend on
    // what this machine has under /opt or /src. It refers to c, which outlives the search within
    // one pass of the loop.
    search.isFolder = [&](const std::string& path) { return c.folders.count(path) > 0; };
    EXPECT_EQ(program::assetFoldersFor(search), c.expected) << c.name;
  }
  // No file exists for this call, and the path of the installed 64x64 icon is still returned.
  EXPECT_EQ(program::iconFileFor("/opt/st/games", [](const std::string&) { return false; }),
            "/opt/st/share/icons/hicolor/64x64/apps/schooltrip.png");
}

// Without a display the program says so in one line and exits 3, every time: the phone layer
// used to outlive the bridge registry it unregisters from, and half the runs died of it.
TEST(DesktopExits, NoDisplayIsOneLineAndExitThreeFiftyTimesInARow) {
  const testsupport::TempFolder scratch("desktop_nodisplay");
  // SDL_VIDEODRIVER is removed along with the display names, since it could select a driver that
  // needs no display and the exit under test would not happen.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                              std::string(SCHOOLTRIP_PROGRAM) + " --mute";
  for (int i = 0; i < 50; ++i) {
    ProgramRun run = shell(command, scratch.path());
    // Fatal, so the loop stops at the first bad run and the message tells which one it was. A
    // death by signal gives a code other than 3.
    ASSERT_EQ(run.exitCode, 3) << "run " << i << ": " << run.err;
    const std::vector<std::string> lines = linesOf(run.err);
    // A sanitizer report would add lines of its own, so the count checks more than the wording.
    ASSERT_EQ(lines.size(), 1u) << "run " << i << ": " << run.err;
    EXPECT_EQ(lines[0], "schooltrip: no display available; use --headless to run without a window");
  }
}

// The install runs once for the suite and its prefix is shared, so a file changed by one test
// stays changed for the tests after it.
class DesktopInstall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    _prefix = new testsupport::TempFolder("desktop_install");
    // The result is kept rather than checked here; SetUp asserts it before each test, and a fatal
    // failure there keeps the test body from running against a half-filled prefix.
    _install = shell("cmake --install '" + std::string(SCHOOLTRIP_BUILD_DIR) + "' --prefix '" +
                         _prefix->path().string() + "' > /dev/null",
                     _prefix->path());
  }
  static void TearDownTestSuite() {
    delete _prefix;
    _prefix = nullptr;
  }
  void SetUp() override { ASSERT_EQ(_install.exitCode, 0) << _install.err; }
  static fs::path prefix() { return _prefix->path(); }
  static inline testsupport::TempFolder* _prefix = nullptr;
  static inline ProgramRun _install;
};

TEST_F(DesktopInstall, EverythingGoesWhereAGameGoes) {
  const fs::path p = prefix();
  EXPECT_TRUE(fs::is_regular_file(p / "games/schooltrip"));
  EXPECT_TRUE(fs::is_directory(p / "share/games/schooltrip/assets/layouts"));
  EXPECT_TRUE(fs::is_directory(p / "share/games/schooltrip/generated_assets/art"));
  EXPECT_TRUE(fs::is_regular_file(p / "share/applications/schooltrip.desktop"));
  EXPECT_TRUE(fs::is_regular_file(p / "share/metainfo/io.github.schooltrip.SchoolTrip.metainfo.xml"));
  EXPECT_TRUE(fs::is_regular_file(p / "share/man/man6/schooltrip.6"));
  EXPECT_TRUE(fs::is_regular_file(p / "share/icons/hicolor/scalable/apps/schooltrip.svg"));
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const fs::path icon = p / ("share/icons/hicolor/" + std::to_string(size) + "x" +
                               std::to_string(size) + "/apps/schooltrip.png");
    auto image = eng::Image::load(icon.string());
    ASSERT_TRUE(image) << icon;
    EXPECT_EQ(image->width, size);
    EXPECT_EQ(image->height, size);
    // The middle pixel must be nearly opaque (alpha above 200 of 255), which a fully transparent
    // picture of the right size would fail.
    EXPECT_GT(image->pixel(size / 2, size / 2).a, 200) << "drawn, not empty";
  }
  const std::string entry = slurp(p / "share/applications/schooltrip.desktop");
  // The newlines on both sides make this a match of the whole line: a further category at the end
  // would fail it.
  EXPECT_NE(entry.find("\nCategories=Game;KidsGame;\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=schooltrip\n"), std::string::npos);
  EXPECT_NE(slurp(p / "share/metainfo/io.github.schooltrip.SchoolTrip.metainfo.xml").find("<content_rating"),
            std::string::npos);
  // rfind with position 0 tries the start of the text and nowhere else, so this is a prefix test:
  // 0 when the page begins with the header, npos otherwise.
  EXPECT_EQ(slurp(p / "share/man/man6/schooltrip.6").rfind(".TH SCHOOLTRIP 6", 0), 0u);
}

// Started from the prefix with no hint of the build tree, the installed program reads the
// installed pack: a picture changed there is the picture it draws.
TEST_F(DesktopInstall, TheInstalledProgramStartsFromThereAndReadsItsOwnPack) {
  const fs::path p = prefix();
  const fs::path button = p / "share/games/schooltrip/generated_assets/art/begin3.png";
  auto original = eng::Image::load(button.string());
  ASSERT_TRUE(original) << button;
  // The replacement keeps the original's width and height, so the colour is what changes. It has
  // to be written before the program starts and reads the pack.
  ASSERT_TRUE(eng::Image(original->width, original->height, {0, 255, 0, 255}).save(button.string()));

  const fs::path script = p / "start.play";
  const fs::path shot = p / "start.png";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the program opens it.
  std::ofstream(script) << "wait 6\nshot " << shot.string() << "\n";
  // Starting in / keeps relative paths from reaching the build tree, and the two variables are
  // removed because they would win over the installed folders.
  ProgramRun run = shell("cd / && env -u SCHOOLTRIP_SOURCE_ASSETS -u SCHOOLTRIP_GENERATED_ASSETS '" +
                      (p / "games/schooltrip").string() + "' --headless --script '" +
                      script.string() + "'",
                  p);
  // Asked before the exit code is checked, so a machine without offscreen drawing skips the test
  // instead of failing it.
  if (run.err.find("no offscreen GL context") != std::string::npos) {
    GTEST_SKIP() << "no offscreen GL context on this machine";
  }
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err.find("missing picture"), std::string::npos) << run.err;
  auto picture = eng::Image::load(shot.string());
  ASSERT_TRUE(picture) << run.out;
  int green = 0;
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      const eng::Color4B c = picture->pixel(x, y);
      // The comparison adds 0 or 1. The margins accept small changes from drawing: (10, 240, 10)
      // counts, (20, 255, 0) does not.
      green += c.r < 20 && c.g > 235 && c.b < 20;
    }
  }
  // 2000 pixels is about a 45 by 45 patch, so a few stray green pixels are not enough.
  EXPECT_GT(green, 2000) << "the installed start button is the one drawn";
}

// Each validator is optional and a missing one is reported on standard output; the test is skipped
// when none of them ran.
TEST(DesktopData, TheEcosystemsValidatorsAcceptTheDesktopFiles) {
  const testsupport::TempFolder scratch("desktop_validate");
  const fs::path data = SCHOOLTRIP_DESKTOP_DATA;
  int validated = 0;
  if (haveTool("desktop-file-validate")) {
    ProgramRun run = shell("desktop-file-validate '" + (data / "schooltrip.desktop").string() + "'",
                    scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The tool can print warnings and still exit with 0, so its output has to be empty as well.
    EXPECT_EQ(run.out, "") << "no warnings either";
    ++validated;
  } else {
    std::printf("desktop-file-validate is not installed (desktop-file-utils); the entry is not validated\n");
  }
  if (haveTool("appstreamcli")) {
    // With --no-net the links in the metadata are not fetched, so the result does not hang on a
    // network connection.
    ProgramRun run = shell("appstreamcli validate --no-net '" +
                        (data / "io.github.schooltrip.SchoolTrip.metainfo.xml").string() + "'",
                    scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    ++validated;
  } else {
    std::printf("appstreamcli is not installed (appstream); the metadata is not validated\n");
  }
  if (haveTool("man")) {
    // The fixed locale and width keep the formatting, and with it the warnings, the same on each
    // machine. The -l option reads the given file instead of searching for an installed page; the
    // page is thrown away and the warnings arrive on standard error.
    ProgramRun run = shell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '" + (data / "schooltrip.6").string() +
                        "' > /dev/null",
                    scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the manual page formats without warnings";
    ++validated;
  } else {
    std::printf("man is not installed; the manual page is not formatted\n");
  }
  if (validated == 0) GTEST_SKIP() << "none of the validators is installed";
}

}  // namespace
