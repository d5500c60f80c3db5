// Atlas pages per screen: a screen's pictures share a page filled at its first frame, pictures
// an older screen left behind are copied over, the older pages go once undrawn, pixels read
// from files are let go once on the GPU.
#include <filesystem>
#include <vector>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/TextureCache.h"
#include "tests/engine/assets_test_support.h"
#include "tests/engine/render_fixture.h"

namespace {

using eng::Color4B;
using eng::Image;
using eng::Rect;
using eng::RenderQueue;
using eng::Texture;
using eng::TextureCache;
using rendertest::addRect;
using rendertest::near;

class RenderAtlas : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    cache().removeAll();
  }
  void TearDown() override {
    cache().removeAll();
    eng::AssetIndex::getInstance().clear();
    RenderFixture::TearDown();
  }
  static TextureCache& cache() { return TextureCache::getInstance(); }
  // A screen of `count` pictures of `side` pixels, each its own colour; the first one's
  // colour is `first`.
  static std::vector<Texture*> screen(const char* prefix, int count, int side, Color4B first) {
    std::vector<Texture*> pictures;
    for (int i = 0; i < count; ++i) {
      const Color4B colour = i == 0 ? first : Color4B{uint8_t(i * 7), 40, 90, 255};
      pictures.push_back(
          cache().addImage(std::string(prefix) + std::to_string(i), Image(side, side, colour)));
    }
    return pictures;
  }
  eng::Image drawAll(const std::vector<Texture*>& pictures) {
    RenderQueue queue;
    for (Texture* t : pictures) addRect(queue, t, Rect(0, 0, 32, 32));
    // The first picture on top, where the pixels are read.
    addRect(queue, pictures.front(), Rect(0, 0, 32, 32));
    return draw(queue);
  }
};

TEST_F(RenderAtlas, AScreenOfLargePicturesDrawsInOneCallFromOnePage) {
  // Pictures of 600 pixels once had textures of their own: twelve draw calls.
  const auto pictures = screen("big", 12, 600, {255, 0, 0, 255});
  const Image image = drawAll(pictures);
  EXPECT_EQ(_renderer->lastDrawCalls(), 1);
  EXPECT_EQ(_renderer->lastStats().textureBinds, 1);
  EXPECT_EQ(_renderer->lastStats().quads, 13);
  EXPECT_EQ(_renderer->atlasPages(), 1u);
  EXPECT_EQ(_renderer->ownTextures(), 0u);
  EXPECT_TRUE(near(image.pixel(16, 16), {255, 0, 0, 255}));
}

TEST_F(RenderAtlas, ANewScreenGetsAPageOfItsOwnAndTheOldPageGoesOnceUndrawn) {
  const auto first = screen("first", 6, 300, {255, 0, 0, 255});
  drawAll(first);
  ASSERT_EQ(_renderer->atlasPages(), 1u);
  cache().beginAtlasSet();
  // Asked for again on the new screen: it moves to the new page with the new pictures.
  Texture* kept = cache().addImage("first0");
  auto second = screen("second", 6, 300, {0, 255, 0, 255});
  second.push_back(kept);
  const Image image = drawAll(second);
  EXPECT_EQ(_renderer->lastDrawCalls(), 1);
  EXPECT_EQ(_renderer->atlasPages(), 1u);
  EXPECT_TRUE(near(image.pixel(16, 16), {0, 255, 0, 255}));
  RenderQueue top;
  addRect(top, kept, Rect(0, 0, 32, 32));
  EXPECT_TRUE(near(draw(top).pixel(16, 16), {255, 0, 0, 255})) << "copied with its pixels";
}

TEST_F(RenderAtlas, APictureCarriedOverIsCopiedUnlessItIsFadingOut) {
  // Made on the first screen and never asked for again (a character that walks on).
  eng::RefPtr<Texture> walker(cache().addImage("walker", Image(40, 40, {0, 0, 255, 255})));
  drawAll({walker.get()});
  cache().beginAtlasSet();
  const auto second = screen("next", 3, 100, {0, 255, 0, 255});

  // A cross-fade, as the director draws it: the incoming scene's group, then the outgoing
  // one's, where the old picture stays on its page for now.
  RenderQueue fading;
  fading.beginGroup();
  for (Texture* t : second) addRect(fading, t, Rect(0, 0, 32, 32));
  fading.endGroup(255);
  fading.beginGroup();
  addRect(fading, walker.get(), Rect(0, 0, 32, 32));
  fading.endGroup(128);
  draw(fading);
  EXPECT_EQ(_renderer->atlasPages(), 2u);

  // Drawn on the new screen itself: onto its page, and the old page is let go.
  std::vector<Texture*> all = second;
  all.insert(all.begin(), walker.get());
  const Image image = drawAll(all);
  EXPECT_EQ(_renderer->lastDrawCalls(), 1);
  EXPECT_EQ(_renderer->atlasPages(), 1u);
  EXPECT_TRUE(near(image.pixel(16, 16), {0, 0, 255, 255}));
}

TEST_F(RenderAtlas, APageGrowsForLatePicturesAndKeepsWhatItHeld) {
  const auto early = screen("early", 2, 200, {255, 0, 0, 255});
  drawAll(early);
  ASSERT_EQ(_renderer->atlasPages(), 1u);
  // Asked for after the first frame, more than the page was made for.
  auto late = screen("late", 40, 300, {0, 255, 0, 255});
  late.insert(late.begin(), early.front());
  drawAll(late);
  // The frame that grew the page split its batches there; the next one is whole again.
  const Image image = drawAll(late);
  EXPECT_EQ(_renderer->atlasPages(), 1u);
  EXPECT_EQ(_renderer->lastDrawCalls(), 1);
  EXPECT_TRUE(near(image.pixel(16, 16), {255, 0, 0, 255})) << "the early picture kept its pixels";
  RenderQueue last;
  addRect(last, late.back(), Rect(0, 0, 32, 32));
  EXPECT_TRUE(near(draw(last).pixel(16, 16), {uint8_t(39 * 7), 40, 90, 255}));
}

TEST_F(RenderAtlas, PixelsFromAFileGoOnceUploadedAndComeBackWhenNeededAgain) {
  assets_test::TempFolder dir("atlas_reload");
  ASSERT_TRUE(Image(20, 20, {10, 200, 30, 255}).save(dir.file("leaf.png")));
  ASSERT_TRUE(eng::AssetIndex::getInstance().scan({dir.path()}));
  Texture* leaf = cache().addImage("leaf.png");
  Texture* made = cache().addImage("made.png", Image(20, 20, {1, 2, 3, 255}));
  ASSERT_TRUE(leaf->hasPixelsInMemory());
  RenderQueue queue;
  addRect(queue, made, Rect(0, 0, 32, 32));
  addRect(queue, leaf, Rect(0, 0, 32, 32));
  draw(queue);
  EXPECT_FALSE(leaf->hasPixelsInMemory());
  EXPECT_TRUE(made->hasPixelsInMemory()) << "pixels with no file to read them from stay";
  // A new context has none of the old uploads: the file is read again.
  _renderer->contextRecreated();
  EXPECT_TRUE(near(draw(queue).pixel(16, 16), {10, 200, 30, 255}));
}

}  // namespace
