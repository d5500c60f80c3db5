// The game in a real window on a virtual 1920x1080 landscape screen (Xvfb, with openbox when it
// is there): fullscreen shows the whole portrait view with bars, a resized window shows it
// scaled with bars, the first window fits the screen, a played game logs its clock seed and
// SIGTERM closes it cleanly. Skipped where Xvfb, xdotool or ImageMagick's import is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/assets/Image.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

bool haveTool(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// A child process started through the shell, stopped (SIGTERM) and reaped at the end.
class Child {
 public:
  explicit Child(const std::string& command) {
    _pid = fork();
    if (_pid == 0) {
      setpgid(0, 0);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Child() { stop(); }
  // SIGTERM, then the exit code (-1 when it did not exit by itself).
  int stop() {
    if (_pid <= 0) return _status;
    kill(_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(_pid, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (waitpid(_pid, &status, WNOHANG) == 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, &status, 0);
    }
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    _pid = -1;
    return _status;
  }

 private:
  pid_t _pid = -1;
  int _status = -1;
};

std::string capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

void waitSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000)));
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom exclusive
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// The box of every pixel that is not black inside `area` of the picture.
Box litBox(const eng::Image& image, int x0, int y0, int x1, int y1) {
  Box box;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      const eng::Color4B c = image.pixel(x, y);
      if (c.r + c.g + c.b < 30) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed; no virtual screen to play on";
    }
    // A display number of this test's own, free on this machine.
    for (_display = 140 + int(getpid() % 200);; ++_display) {
      if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(_display)) &&
          !fs::exists("/tmp/.X" + std::to_string(_display) + "-lock")) {
        break;
      }
    }
    _screen = std::make_unique<Child>("Xvfb :" + std::to_string(_display) +
                                      " -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1");
    for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(_display)); ++i) {
      waitSeconds(0.05);
    }
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(_display))) GTEST_SKIP() << "Xvfb did not start";
    if (haveTool("openbox")) {
      _manager = std::make_unique<Child>(env() + " openbox > /dev/null 2>&1");
      waitSeconds(0.5);
    }
  }
  void TearDown() override {
    _manager.reset();
    _screen.reset();
  }
  std::string env() const { return "env DISPLAY=:" + std::to_string(_display); }
  std::unique_ptr<Child> play(const std::string& args) {
    // Under the sanitizers the display's libraries (D-Bus, the GL driver SDL unloads) keep
    // memory to the end that the leak checker would blame on the game; the no-display exit
    // test keeps leak checking on, and every other sanitizer check stays on here.
    return std::make_unique<Child>("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" DISPLAY=:" + std::to_string(_display) +
                                   " SDL_AUDIODRIVER=dummy " + std::string(SCHOOLTRIP_PROGRAM) +
                                   " --mute " + args + " 2> '" + (_temp.path() / "stderr.txt").string() + "'");
  }
  std::string err() const {
    std::ifstream in(_temp.path() / "stderr.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void click(int x, int y) {
    std::system((env() + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                 " click 1").c_str());
  }
  std::optional<eng::Image> screenshot(const std::string& name) {
    const fs::path file = _temp.path() / name;
    std::system((env() + " timeout 20 import -window root '" + file.string() + "'").c_str());
    return eng::Image::load(file.string());
  }
  int _display = 0;
  testsupport::TempFolder _temp{"desktop_window"};
  std::unique_ptr<Child> _screen, _manager;
};

TEST_F(DesktopWindow, FullscreenOnALandscapeScreenShowsTheWholePortraitViewWithBars) {
  auto game = play("--fullscreen");
  waitSeconds(7);
  // The start button of the 810x1080 view centred on 1920x1080: on to the map, which fills the view.
  click(960, 340);
  waitSeconds(4);
  auto shot = screenshot("fullscreen.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 1920);
  const Box lit = litBox(*shot, 0, 0, shot->width, shot->height);
  EXPECT_NEAR(lit.left, 555, 2);
  EXPECT_NEAR(lit.right, 1365, 2);
  EXPECT_EQ(lit.top, 0);
  EXPECT_EQ(lit.bottom, 1080) << "the whole view, top to bottom, nothing cut off";
  EXPECT_EQ(game->stop(), 0) << "SIGTERM closes the window like the close button: " << err();
  const std::string log = err();
  ASSERT_EQ(log.rfind("seed ", 0), 0u) << log;
  EXPECT_GT(std::stol(log.substr(5)), 1) << "a seed from the clock";
}

TEST_F(DesktopWindow, AResizedWindowShowsTheViewScaledWithBarsAndTouchesFollowIt) {
  auto game = play("--seed 5");
  waitSeconds(6);
  const std::string id = capture(env() + " timeout 10 xdotool search --sync --onlyvisible --name 'Game' | head -1");
  ASSERT_FALSE(id.empty()) << "the window is on screen";
  std::string window = id.substr(0, id.find('\n'));
  // The first window fits the screen, its frame included.
  std::string geometry = capture(env() + " xdotool getwindowgeometry --shell " + window);
  int x = 0, y = 0, w = 0, h = 0;
  std::istringstream in(geometry);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
  }
  EXPECT_LE(y + h, 1080) << geometry;
  EXPECT_GE(y, 0) << geometry;

  std::system((env() + " xdotool windowsize " + window + " 1300 600").c_str());
  waitSeconds(1);
  geometry = capture(env() + " xdotool getwindowgeometry --shell " + window);
  in = std::istringstream(geometry);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
  }
  ASSERT_EQ(w, 1300) << geometry;
  ASSERT_EQ(h, 600) << geometry;
  // The start button where the scaled view shows it: a click there reaches the game.
  click(x + 650, y + 210);
  waitSeconds(4);
  auto shot = screenshot("resized.png");
  ASSERT_TRUE(shot);
  // The window's own rows are those with bars at both ends (the frame's title bar is lit).
  Box lit;
  int rows = 0;
  int first = std::max(0, y - 40);
  // Past the frame's title bar, if the reported corner is the frame's.
  while (first < y + 40) {
    const eng::Color4B a = shot->pixel(x + w / 2, first);
    if (a.r + a.g + a.b >= 30) break;
    ++first;
  }
  for (int row = first; row < std::min(shot->height, first + h + 40); ++row) {
    const eng::Color4B a = shot->pixel(x + 5, row), b = shot->pixel(x + w - 6, row);
    if (a.r + a.g + a.b >= 30 || b.r + b.g + b.b >= 30) continue;
    const Box line = litBox(*shot, x + 3, row, x + w - 3, row + 1);
    if (line.right < 0) continue;
    ++rows;
    if (line.right < 0) continue;
    lit.left = std::min(lit.left, line.left);
    lit.right = std::max(lit.right, line.right);
    lit.top = std::min(lit.top, row);
    lit.bottom = std::max(lit.bottom, row + 1);
  }
  EXPECT_NEAR(rows, 600, 2);
  EXPECT_NEAR(lit.left - x, 425, 3) << "bars left and right of a 450x600 view";
  EXPECT_NEAR(lit.width(), 450, 3);
  EXPECT_NEAR(lit.height(), 600, 2) << "the map fills the view: the click went through";
  EXPECT_EQ(game->stop(), 0) << err();
}

}  // namespace
