// The window's start: the GL driver warm-up keeps the driver loaded and leaves EGL usable for the
// contexts after it, gives up without a word where there is no EGL driver, and a start whose
// display cannot be reached or cannot draw ends with the same line and exit code as ever.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DriverWarmUp.h"
#include "engine/render/OffscreenContext.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* NoDisplayLine =
    "schooltrip: no display available; use --headless to run without a window";

bool driverMapped() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
          *static_cast<bool*>(data) = true;
        return 0;
      },
      &found);
  return found;
}

TEST(DesktopStart, TheWarmUpKeepsTheDriverLoadedAndAContextAfterItDraws) {
  eng::DriverWarmUp idle;
  EXPECT_FALSE(idle.finish()) << "a warm-up never started loads nothing";

  eng::DriverWarmUp warmUp;
  warmUp.start();
  warmUp.start();  // a second start neither starts a second thread nor ends the process
  if (!warmUp.finish()) GTEST_SKIP() << "no surfaceless EGL driver on this machine";
  EXPECT_TRUE(warmUp.finish()) << "asked again, the answer stays";
  // The warm-up's display is gone; its driver must not be.
  EXPECT_TRUE(driverMapped());

  std::string error;
  auto context = eng::OffscreenContext::create(4, 4, error);
  ASSERT_TRUE(context) << error;
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[2], 0);
}

TEST(DesktopStart, OnlyANamedDisplayIsWorthAWarmUp) {
  struct Case {
    const char* x11;
    const char* wayland;
    bool worth;
  };
  constexpr Case cases[] = {
      {nullptr, nullptr, false}, {"", "", false},      {":0", nullptr, true},
      {nullptr, "wayland-0", true}, {"", "wayland-0", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::worthWarmingUp(c.x11, c.wayland), c.worth)
        << (c.x11 ? c.x11 : "(unset)") << " / " << (c.wayland ? c.wayland : "(unset)");
  }
}

struct ProgramResult {
  int exitCode = -1;
  std::vector<std::string> lines;
};

ProgramResult runProgram(const std::string& environment, const fs::path& scratch) {
  const fs::path errFile = scratch / "stderr.txt";
  // The display's libraries keep memory to the end that the leak checker would blame on the
  // game (as in the window tests); every other sanitizer check stays on.
  const std::string command = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " +
                              environment + " SDL_AUDIODRIVER=dummy timeout 60 " +
                              std::string(SCHOOLTRIP_PROGRAM) + " --mute > /dev/null 2> '" +
                              errFile.string() + "' < /dev/null";
  const int status = std::system(command.c_str());
  ProgramResult run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

// The program's own lines, without what the display's libraries say on their own.
std::vector<std::string> programLines(const ProgramResult& run) {
  std::vector<std::string> mine;
  for (const std::string& line : run.lines)
    if (line.rfind("schooltrip:", 0) == 0) mine.push_back(line);
  return mine;
}

int freeDisplay(int from) {
  for (int display = from;; ++display) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(display)) &&
        !fs::exists("/tmp/.X" + std::to_string(display) + "-lock"))
      return display;
  }
}

TEST(DesktopStart, ADisplayThatCannotBeReachedEndsWithTheOneLineAndExitThree) {
  const testsupport::TempFolder scratch("desktop_start_unreachable");
  const int display = freeDisplay(400 + int(getpid() % 200));
  for (int i = 0; i < 3; ++i) {
    const ProgramResult run = runProgram("DISPLAY=:" + std::to_string(display), scratch.path());
    EXPECT_EQ(run.exitCode, 3) << "run " << i;
    EXPECT_EQ(programLines(run), std::vector<std::string>{NoDisplayLine}) << "run " << i;
  }
}

// A display to open windows on, without any EGL driver: the warm-up finds nothing to load and
// the window fails as it always did, with the same line and exit code.
TEST(DesktopStart, ADisplayWithoutAnEGLDriverEndsAsItAlwaysDid) {
  if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  const testsupport::TempFolder scratch("desktop_start_noegl");
  const int display = freeDisplay(600 + int(getpid() % 200));
  struct Server {
    pid_t pid = fork();
    ~Server() {
      if (pid <= 0) return;
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  } server;
  if (server.pid == 0) {
    const std::string name = ":" + std::to_string(display);
    execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
  for (int i = 0; i < 100 && !fs::exists(socket); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!fs::exists(socket)) GTEST_SKIP() << "Xvfb did not start";
  const ProgramResult run = runProgram("DISPLAY=:" + std::to_string(display) +
                                 " __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/vendor.json",
                             scratch.path());
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(programLines(run), std::vector<std::string>{NoDisplayLine});
}

}  // namespace
