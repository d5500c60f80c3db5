// Render textures read back in picture order and save to exactly the path asked for.
#include <cstdio>
#include <filesystem>

#include "engine/assets/Image.h"
#include "tests/engine/render_fixture.h"
#include "tests/support/TempFolder.h"

namespace {

using eng::Color4B;
using eng::Image;
using eng::Rect;
using eng::RenderQueue;
using rendertest::addRect;
using rendertest::near;

// Draws a two-colour scene into the fixture's _target and checks it by reading pixels back,
// directly or through saved PNG and JPEG files. Failed saves, refused sizes and nested drawing are
// covered too. drawScene() has to run before a test reads or saves, since it is what fills the
// texture.
class RenderTextureFiles : public rendertest::RenderFixture {
 protected:
  // Top half red, bottom half translucent blue, over transparent.
  void drawScene() {
    RenderQueue queue;
    // Scene y points up while image rows count down: the rectangle from y = 16 to 32 comes back as
    // rows 0 to 15.
    addRect(queue, nullptr, Rect(0, 16, 32, 16), {255, 0, 0, 255});
    addRect(queue, nullptr, Rect(0, 0, 32, 16), {0, 0, 255, 128});
    _target->render(*_renderer, queue, {0, 0, 0, 0});
  }
  // Must stay above _folder, which is initialised from it in declaration order.
  testsupport::TempFolder _temp{"render_texture"};
  const std::filesystem::path _folder = _temp.path();
};

TEST_F(RenderTextureFiles, ReadPixelsGivesTopRowFirstInStraightAlpha) {
  drawScene();
  const Image image = _target->readPixels();
  ASSERT_EQ(image.width, Width);
  ASSERT_EQ(image.height, Height);
  EXPECT_TRUE(near(image.pixel(3, 2), {255, 0, 0, 255}));
  // Blue reads 255 beside alpha 128; premultiplied pixels would give 128 for both.
  EXPECT_TRUE(near(image.pixel(3, 29), {0, 0, 255, 128}));
}

TEST_F(RenderTextureFiles, SavedFilesReloadWithTheirSizeAndPixels) {
  drawScene();
  struct Case {
    const char* name;
    int tolerance;
    bool keepsAlpha;
  };
  // JPEG is lossy and stores no alpha, hence the wide tolerance. The last name also tries an
  // upper-case extension.
  constexpr Case cases[] = {{"shot.png", 1, true}, {"shot.jpg", 12, false}, {"SHOT.JPEG", 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = (_folder / c.name).string();
    ASSERT_TRUE(_target->saveToFile(path));
    const auto loaded = Image::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, Width);
    EXPECT_EQ(loaded->height, Height);
    EXPECT_TRUE(near(loaded->pixel(16, 4), {255, 0, 0, 255}, c.tolerance));
    if (c.keepsAlpha) {
      EXPECT_TRUE(near(loaded->pixel(16, 28), {0, 0, 255, 128}, c.tolerance));
    } else {
      // Half-transparent blue over black gives about 128 and passes; over white, red would be
      // about 127 and fail.
      EXPECT_GT(int(loaded->pixel(16, 28).b), 100);
      EXPECT_LT(int(loaded->pixel(16, 28).r), 40);
    }
  }
}

TEST_F(RenderTextureFiles, UnwritablePathFailsAndLeavesNoFile) {
  drawScene();
  // The folder "missing" is never created, so neither format can open its file.
  const std::filesystem::path paths[] = {_folder / "missing" / "shot.png",
                                         _folder / "missing" / "shot.jpg"};
  for (const auto& path : paths) {
    EXPECT_FALSE(_target->saveToFile(path.string())) << path;
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
  }
}

TEST_F(RenderTextureFiles, ImpossibleSizeGivesNoTexture) {
  for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, -3}, std::pair{1 << 20, 4}}) {
    EXPECT_EQ(eng::RenderTexture::create(w, h), nullptr) << w << "x" << h;
  }
}

TEST_F(RenderTextureFiles, BeginEndRestoresTheOuterTargetAndViewport) {
  auto inner = eng::RefPtr<eng::RenderTexture>(eng::RenderTexture::create(8, 8));
  ASSERT_TRUE(inner);
  _target->begin();
  RenderQueue green;
  addRect(green, nullptr, Rect(0, 0, 8, 8), {0, 255, 0, 255});
  inner->render(*_renderer, green, {0, 0, 0, 0});
  // Still drawing into the outer texture, over its full size.
  RenderQueue red;
  addRect(red, nullptr, Rect(0, 0, 32, 32), {255, 0, 0, 255});
  _renderer->render(red, eng::Size(32, 32), {0, 0, 0, 0});
  _target->end();
  // x = 30 lies outside the inner 8x8 area, so a viewport left over from inner would leave this
  // pixel without red.
  EXPECT_TRUE(near(_target->readPixels().pixel(30, 1), {255, 0, 0, 255}));
  EXPECT_TRUE(near(inner->readPixels().pixel(4, 4), {0, 255, 0, 255}));
}

}  // namespace
