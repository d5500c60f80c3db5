// A GL context of the program's own (the frames of `--gl`, drawn off screen) lets go of the
// driver's worker threads when it goes, so that a program that drew with it exits with its main
// thread alone (the leak checker's stop of every thread at exit then has nothing of the
// driver's to stop). Its own executable: no other context of the process may hold the display.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenFrames.h"
#include "engine/render/Snapshot.h"
#include "engine/scene/LayerColor.h"

namespace {

std::size_t threadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// Frames drawn off screen as `--gl` draws them, and a picture taken meanwhile by their renderer;
// the picture's target goes before the frames, as the program lets them go.
bool drawOne() {
  std::string error;
  auto frames = eng::OffscreenFrames::start({8, 8}, error);
  if (!frames) return false;
  eng::Snapshot snapshot;
  eng::RefPtr<eng::LayerColor> layer(eng::LayerColor::create({0, 200, 0, 255}, 8, 8));
  auto picture = snapshot.drawNode(layer.get(), 8, 8, {0, 0, 0, 255}, error);
  snapshot.release();
  eng::AutoreleasePool::drain();
  return picture && picture->pixel(4, 4) == (eng::Color4B{0, 200, 0, 255});
}

TEST(SnapshotContextRelease, TheDriversThreadsEndWithTheLastContext) {
  const std::size_t before = threadCount();
  {
    std::string error;
    auto probe = eng::OffscreenContext::create(4, 4, error);
    if (!probe) GTEST_SKIP() << "no GL context: " << error;
  }
  ASSERT_EQ(threadCount(), before) << "a context that went left threads behind";
  ASSERT_TRUE(drawOne());
  EXPECT_EQ(threadCount(), before);
  // Started again: a new context, and it goes as wholly.
  ASSERT_TRUE(drawOne());
  EXPECT_EQ(threadCount(), before);
}

TEST(SnapshotContextRelease, AnotherContextOfTheProcessKeepsWorking) {
  std::string error;
  auto other = eng::OffscreenContext::create(4, 4, error);
  if (!other) GTEST_SKIP() << "no GL context: " << error;
  ASSERT_TRUE(drawOne());
  // The display is still initialised for the context that stays: it draws.
  ASSERT_TRUE(other->makeCurrent());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(pixel[2], 255);
  EXPECT_EQ(pixel[0], 0);
}

}  // namespace
