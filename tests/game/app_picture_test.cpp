// Pictures of the shell screens rendered off screen into the build tree, to be looked at: the
// logo, the start screen after the intro, and the loading picture. Each must show something.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "tests/game/app_fixture.h"

namespace {

using apptest::AppFixture;

class ShellPictureTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::string error;
    _context = eng::OffscreenContext::create(768, 1024, error);
    if (!_context) GTEST_SKIP() << "no GL context: " << error;
    _renderer = std::make_unique<eng::GLES2Renderer>();
  }
  void TearDown() override {
    _renderer.reset();
    _context.reset();
    AppFixture::TearDown();
  }

  // Saves the running scene as PICTURE in the build tree; returns how many colours it has.
  int shoot(const std::string& file) {
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(768, 1024);
    EXPECT_TRUE(target);
    if (!target) return 0;
    target->visit(*_renderer, scene(), {0, 0, 0, 255});
    EXPECT_TRUE(target->saveToFile(file)) << file;
    eng::Image pixels = target->readPixels();
    std::vector<uint32_t> seen;
    for (int y = 0; y < pixels.height; y += 16) {
      for (int x = 0; x < pixels.width; x += 16) {
        eng::Color4B c = pixels.pixel(x, y);
        uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
      }
    }
    return int(seen.size());
  }

  std::unique_ptr<eng::OffscreenContext> _context;
  std::unique_ptr<eng::GLES2Renderer> _renderer;
};

TEST_F(ShellPictureTest, LogoStartScreenAndLoadingPictureAreDrawn) {
  launch();
  EXPECT_GT(shoot("shot_logo.png"), 3);
  step(framesIn(LogoMediator::ShowSeconds));
  stepSeconds(3.5);
  ASSERT_EQ(rootType(), "StartScene");
  EXPECT_GT(shoot("shot_start.png"), 3);
  tap(centreOf(buttonPart("begin3")));
  stepSeconds(0.55);
  EXPECT_GT(shoot("shot_loading.png"), 1);
}

}  // namespace
