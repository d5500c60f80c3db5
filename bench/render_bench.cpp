// Renderer costs: a busy screen of small sprites, and a cold start to the first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"

namespace {

constexpr int ScreenW = 720, ScreenH = 1280;

// Sides run from 32 to 191: picture 5 gets 32 + 185 % 160 = 57. As 37 and 160 share no factor, the
// first 160 pictures all differ in size.
std::vector<eng::RefPtr<eng::Texture>> pictures(int count) {
  std::vector<eng::RefPtr<eng::Texture>> out;
  for (int i = 0; i < count; ++i) {
    const int side = 32 + (i * 37) % 160;
    out.emplace_back(eng::Texture::create(
        "picture" + std::to_string(i),
        std::make_shared<const eng::Image>(side, side, eng::Color4B{uint8_t(i * 6), 90, 200, 255})));
  }
  return out;
}

// `pics` needs at least 40 entries, since the index is i % 40. Neighbouring quads therefore never
// share a picture. Positions wrap at the screen's size: quad 14 lands at x = 742 % 720 = 22, y =
// 1358 % 1280 = 78. Each quad is 64 wide and high whatever its picture's side, and may reach past
// the screen's edge.
void buildScreen(eng::RenderQueue& queue, const std::vector<eng::RefPtr<eng::Texture>>& pics) {
  queue.clear();
  for (int i = 0; i < 300; ++i) {
    const float x = float(i * 53 % ScreenW), y = float(i * 97 % ScreenH), s = 64;
    const eng::Vertex v[4] = {{x, y, 0, 1}, {x + s, y, 1, 1}, {x, y + s, 0, 0}, {x + s, y + s, 1, 0}};
    queue.addQuad(pics[size_t(i % 40)].get(), v);
  }
}

// Made on the first call and kept until the program ends; a failed attempt is kept too, so later
// calls return null without trying again.
eng::OffscreenContext* context() {
  static std::string error;
  static auto made = eng::OffscreenContext::create(ScreenW, ScreenH, error);
  return made.get();
}

// 300 sprites from 40 small pictures on a portrait screen.
void BM_BusyScreen(benchmark::State& state) {
  if (!context()) {
    state.SkipWithError("no GL context");
    return;
  }
  eng::GLES2Renderer renderer;
  const auto pics = pictures(40);
  eng::RenderQueue queue;
  buildScreen(queue, pics);
  for (auto _ : state) {
    renderer.render(queue, eng::Size(ScreenW, ScreenH));
    // Inside the timed loop, so each iteration pays for finishing its own frame.
    renderer.finish();
  }
  state.counters["draw_calls"] = renderer.lastDrawCalls();
}
BENCHMARK(BM_BusyScreen)->Unit(benchmark::kMillisecond);

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Context, renderer, shaders, uploads and the first finished frame: what a headless shot pays.
// Wall time on purpose: most of it is the GL driver compiling and allocating.
void BM_ColdFirstFrame(benchmark::State& state) {
  double contextMs = 0, frameMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto made = eng::OffscreenContext::create(ScreenW, ScreenH, error);
    if (!made) {
      state.SkipWithError(error.c_str());
      return;
    }
    contextMs += millisecondsSince(start);
    const auto frameStart = std::chrono::steady_clock::now();
    // Declared after `made`, so the renderer, pictures and queue are destroyed while the context
    // still exists. That teardown counts in the iteration's time but not in `frameMs`.
    eng::GLES2Renderer renderer;
    const auto pics = pictures(40);
    eng::RenderQueue queue;
    buildScreen(queue, pics);
    renderer.render(queue, eng::Size(ScreenW, ScreenH));
    renderer.finish();
    frameMs += millisecondsSince(frameStart);
  }
  state.counters["context_ms"] = contextMs / double(state.iterations());
  state.counters["first_frame_ms"] = frameMs / double(state.iterations());
}
// One iteration per repetition, so each of the three runs reports its own single start, not an
// average.
BENCHMARK(BM_ColdFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
