// The action manager under load: one update of many running actions, and building and tearing
// down a screen of many sprites that each run an action (the cost of adding and removing).
//
// Run: ./build/bench/bench_actions --benchmark_min_time=0.5
//
// Last measured (RelWithDebInfo, a shared build machine whose figures swing by up to 2x from
// run to run; min / median of 30 runs, interleaved with the build before the change): one
// update of 64k actions 0.46 / 0.52 ms (one per node, turning), 0.33 / 0.35 ms (four per node,
// turning and moving), 0.13-0.17 / 0.15-0.19 ms (long waits). Under callgrind a frame costs
// about 83 instructions per turning action: the turns, moves and waits step inline, with no
// hold taken on their node or action, since they run no game code.
// 16k sprites with an action each built in 4.5 ms and torn down in 4.6 ms (linear from 1k).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// `count` actions spread over count / perTarget nodes, as a screen full of moving things; with
// `waits` set, each is a long wait, so what is measured is the manager's own walk.
void BM_UpdateRunningActions(benchmark::State& state) {
  const int count = int(state.range(0));
  const int perTarget = int(state.range(1));
  const bool waits = state.range(2) != 0;
  std::vector<eng::RefPtr<eng::Node>> nodes;
  {
    eng::ActionManager manager;
    for (int i = 0; i < count / perTarget; ++i) {
      nodes.emplace_back(eng::Node::create());
      for (int a = 0; a < perTarget; ++a) {
        eng::Action* action = waits ? static_cast<eng::Action*>(eng::DelayTime::create(1e6f))
            : a % 2 == 0
            ? static_cast<eng::Action*>(eng::RepeatForever::create(eng::RotateBy::create(1, 360)))
            : static_cast<eng::Action*>(eng::MoveBy::create(1e6f, {1000, 0}));
        manager.addAction(action, nodes.back().get(), false);
      }
    }
    eng::AutoreleasePool::drain();
    manager.update(eng::Director::FrameTime);
    for (auto _ : state) manager.update(eng::Director::FrameTime);
    state.SetItemsProcessed(state.iterations() * count);
  }
  nodes.clear();
  eng::AutoreleasePool::drain();
}
BENCHMARK(BM_UpdateRunningActions)
    ->ArgNames({"actions", "per_node", "waits"})
    ->Args({65536, 1, 0})
    ->Args({65536, 4, 0})
    ->Args({65536, 1, 1})
    ->Args({65536, 4, 1})
    ->Unit(benchmark::kMillisecond);

// A layer of `count` sprites each running an action, added to the running scene.
eng::Node* buildSprites(int count) {
  eng::Node* layer = eng::Layer::create();
  for (int i = 0; i < count; ++i) {
    eng::Sprite* sprite = eng::Sprite::create();
    layer->addChild(sprite);
    sprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 360)));
  }
  eng::Director::getInstance()->getRunningScene()->addChild(layer);
  return layer;
}

void startDirector() {
  eng::Director* director = eng::Director::getInstance();
  director->reset();
  director->setWinSize({768, 1024});
  director->runWithScene(eng::Scene::create());
  director->mainLoop(eng::Director::FrameTime);
}

void BM_BuildSpritesWithActions(benchmark::State& state) {
  startDirector();
  for (auto _ : state) {
    eng::Node* layer = buildSprites(int(state.range(0)));
    state.PauseTiming();
    layer->removeFromParent();
    eng::AutoreleasePool::drain();
    state.ResumeTiming();
  }
  eng::Director::getInstance()->reset();
}
BENCHMARK(BM_BuildSpritesWithActions)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond);

void BM_TeardownSpritesWithActions(benchmark::State& state) {
  startDirector();
  for (auto _ : state) {
    state.PauseTiming();
    eng::Node* layer = buildSprites(int(state.range(0)));
    state.ResumeTiming();
    layer->removeFromParent();
    eng::AutoreleasePool::drain();
  }
  eng::Director::getInstance()->reset();
}
BENCHMARK(BM_TeardownSpritesWithActions)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
