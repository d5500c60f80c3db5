// The real game headless, house by house: a steady frame of each house's level mid-play (frames
// per second and heap allocations per frame), the switch into each house (`replaceLayer`, the
// first visit apart from the visits after it), and the program started cold in a process of its
// own, up to its first frame.
//
// Run: ./build/bench/bench_houses --benchmark_min_time=0.5
//
// Last measured (RelWithDebInfo, a shared and heavily loaded build machine): mid-play frames
// 0.3-4 us (250k-3.5M frames/s), 0 allocations per frame in every house; the switch with no
// picture read ahead 6-37 ms ("Warm" is not much warmer: going back to the map lets the house's
// pictures go); after the loading picture's read-ahead, or the drive's and then the loading
// picture's, 0.5-4.5 ms in every house; after a supermarket screen's hand-over 0.8-0.9 ms; back
// to the map after the loading picture 3.7-3.9 ms; the headless program to its first frame
// about 18 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameScene.h"
#include "game/app/HousePrefetch.h"
#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/core/Houses.h"
#include "game/core/LevelHost.h"

extern char** environ;

namespace {
std::size_t gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

eng::Director* director() { return eng::Director::getInstance(); }

void step(int frames) {
  for (int i = 0; i < frames; ++i) director()->mainLoop(eng::Director::FrameTime);
}

// The engine as the headless program sets it up, with a host for `house` entered.
GameScene* openHouse(int house) {
  static const bool scanned = eng::AssetIndex::getInstance().scan(eng::defaultAssetFolders());
  if (!scanned) return nullptr;
  director()->reset();
  director()->setWinSize(eng::Director::DefaultWinSize);
  eng::AudioEngine::setInstance(std::make_unique<eng::RecordingAudio>());
  GameSoundManager::getInstance()->reset();
  GameData::getInstance()->reset();
  eng::random().seed48(1);
  director()->runWithScene(eng::Scene::create());
  step(1);
  director()->replaceScene(GameScene::createScene(house, false));
  step(1);
  return GameScene::gameScene.get();
}

void closeHouse() {
  director()->reset();
  eng::AutoreleasePool::drain();
  eng::AudioEngine::setInstance(nullptr);
}

// The map's loading picture stays two seconds.
constexpr int LoadingFrames = 2 * 60;

// Past the intro and into play: the illustration has dropped and been closed as a child closes
// it, and the level's blink and face timers have run a while.
constexpr int DropFrames = 5 * 60;
constexpr int MidPlayFrames = 20 * 60;

void closeIllustration() {
  step(DropFrames);
  LevelHost* host = LevelHost::get();
  eng::Node* chaHua = host ? host->chaHuaNode() : nullptr;
  eng::Node* close = chaHua ? chaHua->getChildByName("chahao_chahua") : nullptr;
  if (!close) return;
  const eng::Size size = close->getContentSize();
  const eng::Vec2 at = close->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
  director()->queueTouchBegan(0, at);
  step(1);
  director()->queueTouchEnded(0, at);
  step(1);
}

void BM_HouseFrame(benchmark::State& state) {
  if (!openHouse(int(state.range(0)))) {
    state.SkipWithError("the asset pack does not scan");
    return;
  }
  closeIllustration();
  step(MidPlayFrames);
  const std::size_t before = gAllocations;
  for (auto _ : state) director()->mainLoop(eng::Director::FrameTime);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(gAllocations - before) / double(state.iterations()));
  state.SetItemsProcessed(state.iterations());  // items per second = frames per second
  closeHouse();
}
BENCHMARK(BM_HouseFrame)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

// The rebuild of the host's children from the map into a house, as the loading picture's end
// does it, with the frame in which the level enters and builds its screen; the way back to the
// map is not timed. Run one house per process for an honest first visit.
// How the switch starts: pictures already decoded, none, or none but some seconds of reading
// ahead first: the loading picture's two, the map's drive before them, or the supermarket
// screen's last seconds before it hands over.
enum class Start { Warm, ColdPictures, AfterLoading, AfterDrive, AfterHandOver };

// The shortest drive: the car already at the station chosen waits a second.
constexpr int DriveFrames = 60;

// The supermarket's hand-overs: how long the screen before reads ahead, and the loading
// picture after it (none for the cross-fade into the scanning counter).
struct HandOver {
  int house;
  int readFrames;
  int loadingFrames;
};
constexpr HandOver HandOvers[] = {
    {House::Labelling, int(3.3 * 60), 60},  // star burst, then the loading picture
    {House::Scanning, 30, 0},               // the wait before the cross-fade
    {House::Paying, 60, 60},                // the bill, then the loading picture
};

// Reads `house` ahead on a carrier of the host for `frames`; the carrier stays, as the map or
// the screen before does, until the switch is over.
eng::Node* readAhead(GameScene* host, int house, int frames) {
  eng::Node* carrier = eng::Node::create();
  host->addChild(carrier);
  HousePrefetch::start(carrier, house);
  step(frames);
  return carrier;
}

// The switch itself: the host rebuilt for `house` and the frame in which the level enters and
// builds its screen. The first one's time goes into `first`.
void timedSwitch(GameScene* host, int house, double& first) {
  const auto start = std::chrono::steady_clock::now();
  GameScene::_houseIndex = house;
  host->replaceLayer();
  step(1);
  const auto end = std::chrono::steady_clock::now();
  if (first < 0) first = std::chrono::duration<double, std::milli>(end - start).count();
}

void switchIntoHouse(benchmark::State& state, Start how) {
  const int house = int(state.range(0));
  const HandOver* handOver = nullptr;
  for (const HandOver& h : HandOvers)
    if (h.house == house) handOver = &h;
  if (how == Start::AfterHandOver && !handOver) {
    state.SkipWithError("no hand-over leads into this house");
    return;
  }
  GameScene* host = openHouse(0);
  if (!host) {
    state.SkipWithError("the asset pack does not scan");
    return;
  }
  double first = -1;
  for (auto _ : state) {
    std::vector<eng::RefPtr<eng::Node>> carriers;
    if (how != Start::Warm) {
      state.PauseTiming();
      eng::TextureCache::getInstance().removeAll();
      switch (how) {
        case Start::AfterDrive:
          carriers.emplace_back(readAhead(host, house, DriveFrames));
          carriers.emplace_back(readAhead(host, house, LoadingFrames));
          break;
        case Start::AfterLoading:
          carriers.emplace_back(readAhead(host, house, LoadingFrames));
          break;
        case Start::AfterHandOver:
          carriers.emplace_back(readAhead(host, house, handOver->readFrames));
          if (handOver->loadingFrames > 0)
            carriers.emplace_back(readAhead(host, house, handOver->loadingFrames));
          break;
        default:
          break;
      }
      state.ResumeTiming();
    }
    timedSwitch(host, house, first);
    state.PauseTiming();
    for (const eng::RefPtr<eng::Node>& carrier : carriers) carrier->removeFromParent();
    step(1);
    GameScene::_houseIndex = 0;
    host->replaceLayer();
    step(2);
    state.ResumeTiming();
  }
  state.counters["first_visit_ms"] = first;
  closeHouse();
}
void BM_SwitchIntoHouse(benchmark::State& state) { switchIntoHouse(state, Start::Warm); }
BENCHMARK(BM_SwitchIntoHouse)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// The same with every picture decoded afresh, as on a first visit.
void BM_SwitchIntoHouseColdPictures(benchmark::State& state) {
  switchIntoHouse(state, Start::ColdPictures);
}
BENCHMARK(BM_SwitchIntoHouseColdPictures)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// The same after the loading picture's two seconds of reading ahead (a level's back key).
void BM_SwitchIntoHouseAfterLoading(benchmark::State& state) {
  switchIntoHouse(state, Start::AfterLoading);
}
BENCHMARK(BM_SwitchIntoHouseAfterLoading)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// The same after the shortest drive on the map and then the loading picture, as a station opens.
void BM_SwitchIntoHouseAfterDrive(benchmark::State& state) {
  switchIntoHouse(state, Start::AfterDrive);
}
BENCHMARK(BM_SwitchIntoHouseAfterDrive)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// The supermarket's screens handing over to the next, read ahead from the moment it is known.
void BM_SwitchIntoHouseAfterHandOver(benchmark::State& state) {
  switchIntoHouse(state, Start::AfterHandOver);
}
BENCHMARK(BM_SwitchIntoHouseAfterHandOver)->DenseRange(2, 4)->Unit(benchmark::kMillisecond);

// The way back: from a house to the map after the loading picture's second of reading the map
// ahead (a level's end, its back key), the house's own pictures decoded as they would be.
void BM_SwitchBackToMap(benchmark::State& state) {
  const int house = int(state.range(0));
  GameScene* host = openHouse(0);
  if (!host) {
    state.SkipWithError("the asset pack does not scan");
    return;
  }
  double first = -1;
  for (auto _ : state) {
    state.PauseTiming();
    eng::TextureCache::getInstance().removeAll();
    GameScene::_houseIndex = house;
    host->replaceLayer();
    step(2);
    eng::RefPtr<eng::Node> carrier = readAhead(host, House::Map, host::BackToMapSeconds * 60);
    state.ResumeTiming();
    timedSwitch(host, House::Map, first);
    state.PauseTiming();
    carrier->removeFromParent();
    step(1);
    state.ResumeTiming();
  }
  state.counters["first_visit_ms"] = first;
  closeHouse();
}
BENCHMARK(BM_SwitchBackToMap)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// The whole program started afresh each time, headless, up to its first frame and out.
void BM_ColdStartHeadless(benchmark::State& state) {
  const char* script = "/tmp/schooltrip_bench_first_frame.play";
  if (FILE* f = std::fopen(script, "w")) {
    std::fputs("frames 1\n", f);
    std::fclose(f);
  }
  std::string program = SCHOOLTRIP_PROGRAM;
  char* argv[] = {program.data(), const_cast<char*>("--headless"), const_cast<char*>("--script"),
                  const_cast<char*>(script), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) != 0) {
      state.SkipWithError("the program does not start");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not run its first frame");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_ColdStartHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
