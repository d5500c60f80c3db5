// Renders a star burst and a skeleton mid-animation with the real renderer and keeps the
// pictures in the build tree (effects_starburst.png, effects_skeleton.png) for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/TextureCache.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/Skeleton.h"
#include "tests/engine/effects_fixture.h"
#include "tests/engine/render_fixture.h"
#include "tools/ArtManifest.h"

namespace {

using effectstest::framesFor;

class EffectsRenderTest : public effectstest::EffectsTest {
 protected:
  static constexpr int Width = 384, Height = 512;

  void SetUp() override {
    EffectsTest::SetUp();
    std::string error;
    if (!rendertest::sharedContext(error)) GTEST_SKIP() << "no GL context: " << error;
    paintManifestPictures();
    _renderer = std::make_unique<eng::GLES2Renderer>();
    _target = eng::RenderTexture::create(Width, Height);
    ASSERT_TRUE(_target);
  }
  void TearDown() override {
    _target.reset();
    _renderer.reset();
    EffectsTest::TearDown();
  }

  // The placeholder pictures as the build paints them, in place of the fixture's solid ones.
  static void paintManifestPictures() {
    std::ifstream in(effectstest::sourceAssets() + "/art/effects.art.json");
    std::stringstream text;
    text << in.rdbuf();
    placeholders::Problems problems;
    for (const placeholders::PictureSpec& picture :
         placeholders::parseArtManifest(text.str(), "effects.art.json", problems))
      eng::TextureCache::getInstance().addImage(picture.name, placeholders::ArtPainter::paint(picture));
    ASSERT_TRUE(problems.empty()) << problems.front();
  }

  eng::Image render(eng::Node* node, const std::string& file) {
    _target->render(*_renderer, drawn(node), Background);
    eng::Image image = _target->readPixels();
    const char* generated = std::getenv("SCHOOLTRIP_GENERATED_ASSETS");
    if (generated) image.save((std::filesystem::path(generated).parent_path() / file).string());
    return image;
  }

  // Pixels that are not the background, and their summed red and blue.
  struct Coverage {
    int pixels = 0;
    long red = 0, blue = 0;
  };
  static Coverage coverage(const eng::Image& image) {
    Coverage c;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const eng::Color4B p = image.pixel(x, y);
        if (p == Background) continue;
        ++c.pixels;
        c.red += p.r;
        c.blue += p.b;
      }
    return c;
  }

  static constexpr eng::Color4B Background{20, 30, 60, 255};
  std::unique_ptr<eng::GLES2Renderer> _renderer;
  eng::RefPtr<eng::RenderTexture> _target;
};

TEST_F(EffectsRenderTest, StarBurstSpreadsGoldenStars) {
  eng::RefPtr<eng::ParticleSystem> stars = eng::ParticleSystem::create("cloth_stars.plist");
  stars->setPosition(Width / 2.0f, Height / 2.0f);
  for (int f = 0; f < framesFor(0.35); ++f) stars->update(effectstest::Frame);
  eng::Image image = render(stars.get(), "effects_starburst.png");
  const Coverage c = coverage(image);
  EXPECT_GT(c.pixels, Width * Height / 50);
  // Gold over the blue night, not a blank or the magenta stand-in of a missing picture.
  EXPECT_GT(c.red - long(Background.r) * c.pixels, 2 * (c.blue - long(Background.b) * c.pixels));
}

TEST_F(EffectsRenderTest, SkeletonMidAnimationDiffersFromItsFirstPose) {
  eng::RefPtr<eng::Skeleton> kids =
      eng::Skeleton::createWithFile("qiuyou_kaichnag.json", "qiuyou_kaichnag.atlas", 0.5f);
  kids->setAnimation(0, "kaichang", false);
  eng::Image first = render(kids.get(), "effects_skeleton_start.png");
  for (int f = 0; f < framesFor(1.8); ++f) kids->update(effectstest::Frame);
  eng::Image mid = render(kids.get(), "effects_skeleton.png");
  EXPECT_GT(coverage(mid).pixels, 0);
  EXPECT_NE(first.rgba, mid.rgba);
}

}  // namespace
