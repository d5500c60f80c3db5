// The window's cold start: the program started afresh each time on a display, timed from its
// start to its first frame on screen (a preloaded module reports that frame's swap through a
// pipe, then ends the process; the time to the end, exit included, is the counter
// `to_exit_ms`). The program starts as a child starts it, sound included. Uses $DISPLAY when
// it is set, else a virtual screen (Xvfb) of its own; skipped where neither is there. Quote
// the median: other work on the machine moves single runs a lot.
//   ./build/bench/bench_window_start [--benchmark_repetitions=20]
//   WINDOW_START_PROGRAM=/other/build/schooltrip ./build/bench/bench_window_start
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A virtual screen for the benchmark's lifetime, when no display was given.
class VirtualScreen {
 public:
  VirtualScreen() {
    if (const char* given = std::getenv("DISPLAY"); given && *given) {
      _display = given;
      return;
    }
    int number = 500 + int(getpid() % 300);
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
      ++number;
    const std::string name = ":" + std::to_string(number);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    std::vector<std::string> words = {"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&_server, "Xvfb", &quiet, nullptr, argv.data(), environ) != 0) _server = -1;
    posix_spawn_file_actions_destroy(&quiet);
    for (int i = 0; _server > 0 && i < 100 && !fs::exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (_server > 0 && fs::exists(socket)) _display = name;
  }
  ~VirtualScreen() {
    if (_server <= 0) return;
    kill(_server, SIGTERM);
    int status = 0;
    waitpid(_server, &status, 0);
  }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;
  // Empty when there is none.
  const std::string& display() const { return _display; }

 private:
  pid_t _server = -1;
  std::string _display;
};

void BM_ColdWindowStartToFirstFrame(benchmark::State& state) {
  static VirtualScreen screen;
  if (screen.display().empty()) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  // Another build's program to compare with: WINDOW_START_PROGRAM=/path/to/schooltrip.
  const char* other = std::getenv("WINDOW_START_PROGRAM");
  std::string program = other && *other ? other : SCHOOLTRIP_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  // The program's environment: this one, with the display and the first-frame stop.
  // The child's descriptor 3 is the pipe's end the first frame is reported on.
  constexpr int FrameFd = 3;
  std::vector<std::string> variables = {"DISPLAY=" + screen.display(),
                                        std::string("LD_PRELOAD=") + SCHOOLTRIP_FIRST_FRAME_EXIT,
                                        "FIRST_FRAME_FD=" + std::to_string(FrameFd)};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0 &&
        entry.rfind("FIRST_FRAME_FD=", 0) != 0)
      variables.push_back(entry);
  }
  std::vector<char*> env;
  for (std::string& v : variables) env.push_back(v.data());
  env.push_back(nullptr);
  using Clock = std::chrono::steady_clock;
  double toExitMs = 0;
  for (auto _ : state) {
    int frame[2];
    if (pipe2(frame, O_CLOEXEC) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, frame[1], FrameFd);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(frame[1]);
    if (spawned != 0) {
      close(frame[0]);
      state.SkipWithError("the program does not start");
      break;
    }
    char shown = 0;
    const bool reported = read(frame[0], &shown, 1) == 1;
    const Clock::time_point onScreen = Clock::now();
    close(frame[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const Clock::time_point ended = Clock::now();
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not show a first frame");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(onScreen - start).count());
    toExitMs += std::chrono::duration<double, std::milli>(ended - start).count();
  }
  state.counters["to_exit_ms"] = benchmark::Counter(toExitMs / double(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_ColdWindowStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
      return *std::min_element(v.begin(), v.end());
    });

}  // namespace

BENCHMARK_MAIN();
