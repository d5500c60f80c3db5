// The game's own screens drawn both ways: by the software renderer that headless pictures use
// and by the GLES 2 renderer a window uses (here in an offscreen context), frame for frame, and
// compared pixel by pixel. The two differ only by a level of rounding in the filter and blend
// (the GPU's fixed-point steps are not ours), and at a few pixels of edges where a quad's
// coverage is decided by less than the GPU's subpixel step: so no channel may be off by more
// than 3 levels except at 1 pixel in 2000, and all are off by less than 0.1 level on average.
// Without a GL context the software pictures are still drawn and checked for content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Snapshot.h"
#include "engine/scene/RenderQueue.h"
#include "game/automation/EventLog.h"
#include "game/automation/ScriptRunner.h"
#include "game/core/LevelHost.h"
#include "tests/game/app_fixture.h"
#include "tests/game/scene_picture.h"

namespace {

using Kind = eng::RenderCommand::Kind;

// One GL context for the whole program, made at the first comparison.
eng::OffscreenContext* glContext(std::string& error) {
  static std::string reason;
  static std::unique_ptr<eng::OffscreenContext> context =
      eng::OffscreenContext::create(16, 16, reason);
  error = reason;
  return context.get();
}

struct Difference {
  int worst = 0;
  long over = 0;  // pixels with a channel off by more than the tolerance
  double meanOff = 0;
  long pixels = 0;
};

Difference compare(const eng::Image& a, const eng::Image& b, int tolerance) {
  Difference d;
  d.pixels = long(a.width) * a.height;
  long total = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    int off = 0;
    for (size_t k = 0; k < 4; ++k) {
      off = std::max(off, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
    }
    d.worst = std::max(d.worst, off);
    d.over += off > tolerance;
    total += off;
  }
  d.meanOff = d.pixels ? double(total) / double(d.pixels) : 0;
  return d;
}

class RenderFidelity : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    eng::setLogToStderr(false);
    _runner = std::make_unique<automation::ScriptRunner>(_log, automation::RunnerHooks{}, 1);
    launch();
  }
  void TearDown() override {
    _runner.reset();
    eng::setLogToStderr(true);
    AppFixture::TearDown();
  }

  void play(const std::string& lines) {
    std::istringstream in(lines);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) ASSERT_TRUE(_runner->runLine(n, line)) << line;
  }

  bool has(const eng::RenderQueue& queue, Kind kind) const {
    for (const eng::RenderCommand& c : queue.commands())
      if (c.kind == kind) return true;
    return false;
  }

  // The frame as the director draws it (a cross-fade with both scenes), by both renderers.
  void compareFrame(const std::string& name, Kind mustHold = Kind::Quad) {
    SCOPED_TRACE(name);
    eng::RenderQueue queue;
    director()->visitScene(queue);
    ASSERT_TRUE(has(queue, mustHold)) << "the frame lacks what it is here to show";
    const int w = int(_winSize.width), h = int(_winSize.height);
    std::string error;
    auto soft = eng::Snapshot::shared().drawQueue(queue, w, h, {0, 0, 0, 255}, error);
    ASSERT_TRUE(soft) << error;
    EXPECT_TRUE(soft->save("fidelity_" + name + "_soft.png"));
    EXPECT_GT(picturetest::ScenePicture::distinctColours(*soft, 16), 8);
    eng::OffscreenContext* context = glContext(error);
    if (!context) {
      _skipped = error;
      return;
    }
    context->makeCurrent();
    if (!_gl) _gl = std::make_unique<eng::GLES2Renderer>();
    director()->setRenderer(_gl.get());
    auto gl = eng::Snapshot::shared().drawQueue(queue, w, h, {0, 0, 0, 255}, error);
    director()->setRenderer(nullptr);
    ASSERT_TRUE(gl) << error;
    EXPECT_TRUE(gl->save("fidelity_" + name + "_gl.png"));
    const Difference d = compare(*soft, *gl, 3);
    std::printf("%s: worst %d, %ld of %ld pixels off by more than 3, %.3f levels on average\n",
                name.c_str(), d.worst, d.over, d.pixels, d.meanOff);
    EXPECT_LE(d.over, d.pixels / 2000) << "worst " << d.worst;
    EXPECT_LT(d.meanOff, 0.1);
  }

  std::ostringstream _out;
  automation::EventLog _log{_out};
  std::unique_ptr<automation::ScriptRunner> _runner;
  std::unique_ptr<eng::GLES2Renderer> _gl;
  std::string _skipped;
};

TEST_F(RenderFidelity, StartMapAndACrossFadeFromTheMapToTheAisle) {
  play("wait 5.5");
  compareFrame("start");
  play("tap begin3\nwait 1");
  compareFrame("map");
  ASSERT_TRUE(LevelHost::get());
  LevelHost::get()->crossFadeTo(1, false, 0.5f);
  step(framesIn(0.25));
  ASSERT_TRUE(director()->isInTransition());
  compareFrame("crossfade", Kind::GroupBegin);
  if (!_skipped.empty()) GTEST_SKIP() << "software pictures only; no GL context: " << _skipped;
}

TEST_F(RenderFidelity, TheBusWithItsMusicTitleClipped) {
  play("wait 5.5\ntap begin3\nwait 1\ntap guanka2\nwait 8\nwait 4\ntap chahao_chahua\nwait 1.2\n"
       "drag anquandai_girl1/kou_anquandaiTouMing anquandai_girl1/Lieft-25,0\nwait 1.3\n"
       "drag anquandai_girl2/kou_anquandaiTouMing anquandai_girl2/Right-25,0\nwait 1.6\n"
       "tap button4_guanka2\nwait 0.7");
  compareFrame("bus_music", Kind::StencilBegin);
  if (!_skipped.empty()) GTEST_SKIP() << "software pictures only; no GL context: " << _skipped;
}

TEST_F(RenderFidelity, TheAisleMidPlayWithGoodsInTheCartAndItsScrolledShelf) {
  play("wait 5.5\ntap begin3\nwait 1\ntap guanka1\nwait 3.5\nwait 5.2\ntap chahao_chahua\n"
       "wait 1.3\ndrag yinliao1_chaoshi gouwuche1_1_chaoshitouming\n"
       "drag shuiguo7_chaoshi gouwuche1_1_chaoshitouming\n"
       "drag shuiguo1_chaoshi gouwuche1_1_chaoshitouming\nwait 0.2");
  compareFrame("aisle", Kind::ScissorPush);
  if (!_skipped.empty()) GTEST_SKIP() << "software pictures only; no GL context: " << _skipped;
}

}  // namespace
