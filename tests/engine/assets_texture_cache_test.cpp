/*
 * Checks how the texture cache answers for a picture that is missing, broken, loaded from disk or
 * registered from memory. A name goes through the asset index to a file, and whatever comes of it,
 * a placeholder included, is kept under that name, so later requests return the same texture and
 * log nothing more. Cache and index are singletons shared by the tests, so each test has to start
 * from and leave behind an empty cache. Lifetimes depend on reference counts and the autorelease
 * pool, which is why some tests drain the pool before looking.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/TextureCache.h"
#include "tests/engine/assets_test_support.h"

namespace {

using assets_test::LogCapture;
using assets_test::TempFolder;

class TextureCacheTest : public ::testing::Test {
 protected:
  // Clears what an earlier test in the same process may have left, as a name already cached would
  // be answered without a log line.
  void SetUp() override {
    eng::AssetIndex::getInstance().clear();
    eng::TextureCache::getInstance().removeAll();
  }
  void TearDown() override {
    eng::TextureCache::getInstance().removeAll();
    eng::AssetIndex::getInstance().clear();
    // Drained last, so that textures the pool still refers to are let go within this test and not
    // in a later one.
    eng::AutoreleasePool::drain();
  }
  eng::TextureCache& cache() { return eng::TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, MissingPictureIsAMagentaPlaceholderLoggedOnce) {
  LogCapture log;
  eng::Texture* first = cache().addImage("nowhere.png");
  eng::Texture* again = cache().addImage("nowhere.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, again);
  EXPECT_TRUE(first->isPlaceholder());
  EXPECT_EQ(first->getName(), "nowhere.png");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"missing picture nowhere.png"});
  // The size is asserted before pixels are read, because the sample positions below are worked out
  // from it.
  ASSERT_GT(first->getPixelsWide(), 8);
  ASSERT_GT(first->getPixelsHigh(), 8);
  // Magenta body, darker cross through the centre: visible on any background.
  eng::Color4B edge = first->getImage()->pixel(first->getPixelsWide() - 1, first->getPixelsHigh() / 2);
  eng::Color4B centre = first->getImage()->pixel(first->getPixelsWide() / 2, first->getPixelsHigh() / 2);
  EXPECT_EQ(edge, (eng::Color4B{255, 0, 255, 255}));
  EXPECT_EQ(centre.a, 255);
  // The centre lies on the cross: less red than the body, still opaque, and without green, so it
  // is a darker shade of the same hue.
  EXPECT_LT(centre.r, edge.r);
  EXPECT_EQ(centre.g, 0);
}

TEST_F(TextureCacheTest, EachMissingNameLogsItsOwnLine) {
  LogCapture log;
  cache().addImage("a.png");
  cache().addImage("b.png");
  // The repeat comes after another missing name, so remembering just the latest one would not be
  // enough to keep the log at two lines.
  cache().addImage("a.png");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"missing picture a.png", "missing picture b.png"}));
  EXPECT_NE(cache().find("a.png"), cache().find("b.png"));
}

TEST_F(TextureCacheTest, UndecodableFileIsAPlaceholderWithOneLine) {
  TempFolder dir("cache_broken");
  // Starts with the PNG signature but holds no valid chunks, so the file is found and recognised
  // and fails only in decoding.
  std::string path = dir.write("broken.png", "\x89PNG\r\n\x1a\n truncated");
  eng::AssetIndex::getInstance().add("broken.png", path);
  LogCapture log;
  eng::Texture* t = cache().addImage("broken.png");
  cache().addImage("broken.png");
  EXPECT_TRUE(t->isPlaceholder());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("missing picture broken.png", 0), 0u) << log.lines()[0];
  // The path in the line tells a file that exists but cannot be decoded from a name that is not in
  // the index, which is logged without one.
  EXPECT_NE(log.lines()[0].find(path), std::string::npos);
}

TEST_F(TextureCacheTest, RealPictureLoadsOnceWithItsSize) {
  TempFolder dir("cache_real");
  eng::Image image(20, 10, {10, 20, 30, 255});
  ASSERT_TRUE(image.save(dir.file("real.png")));
  // The scan enters the file under its bare name, which is what addImage is asked for next.
  ASSERT_TRUE(eng::AssetIndex::getInstance().scan({dir.path()}));
  LogCapture log;
  eng::Texture* t = cache().addImage("real.png");
  EXPECT_FALSE(t->isPlaceholder());
  EXPECT_EQ(t->getContentSize(), eng::Size(20, 10));
  EXPECT_EQ(t->getImage()->pixel(19, 9), (eng::Color4B{10, 20, 30, 255}));
  // Loaded once: the file is no longer needed once in the cache.
  std::filesystem::remove(dir.file("real.png"));
  // With the file gone, a second load could only give a placeholder, so getting the same pointer
  // proves the cache answered.
  EXPECT_EQ(cache().addImage("real.png"), t);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextureCacheTest, RegisteredPixelsReplaceTheNameAndOutliveRemoveAll) {
  eng::Texture* a = cache().addImage("shot.png", eng::Image(4, 4, {1, 1, 1, 255}));
  // Held before the name is registered again, since the cache then gives up its own reference and
  // the old texture could be freed.
  eng::RefPtr<eng::Texture> held(a);
  eng::Texture* b = cache().addImage("shot.png", eng::Image(2, 2, {2, 2, 2, 255}));
  EXPECT_NE(a, b);
  EXPECT_EQ(cache().find("shot.png"), b);
  EXPECT_FALSE(b->isPlaceholder());
  cache().removeAll();
  // The pool may still hold references after removeAll; draining it leaves held as the owner that
  // keeps the first texture alive.
  eng::AutoreleasePool::drain();
  EXPECT_EQ(cache().find("shot.png"), nullptr);
  // A sprite that still holds the old texture keeps its pixels.
  EXPECT_EQ(held->getPixelsWide(), 4);
  EXPECT_EQ(held->getImage()->pixel(3, 3), (eng::Color4B{1, 1, 1, 255}));
}

}  // namespace

namespace {

// Runs without the fixture, so it empties the cache itself at both ends.
TEST(TextureCacheScreens, ANewScreenLetsGoWhatNothingHoldsButKeepsPlaceholders) {
  auto& cache = eng::TextureCache::getInstance();
  cache.removeAll();
  assets_test::LogCapture log;
  eng::RefPtr<eng::Texture> held(cache.addImage("held.png", eng::Image(2, 2, {1, 1, 1, 255})));
  cache.addImage("loose.png", eng::Image(2, 2, {2, 2, 2, 255}));
  cache.addImage("gone.png");
  // Needed before the new set begins: a reference left in the pool would make loose.png look as if
  // it were in use.
  eng::AutoreleasePool::drain();
  const unsigned before = cache.getAtlasSet();
  cache.beginAtlasSet();
  EXPECT_EQ(cache.getAtlasSet(), before + 1);
  EXPECT_EQ(cache.find("held.png"), held.get());
  EXPECT_EQ(cache.find("loose.png"), nullptr);
  ASSERT_NE(cache.find("gone.png"), nullptr);
  // Asked for again: it belongs to the new screen, and the missing name is not logged twice.
  EXPECT_EQ(held->getAtlasSet(), before);
  cache.addImage("held.png");
  cache.addImage("gone.png");
  EXPECT_EQ(held->getAtlasSet(), before + 1);
  EXPECT_EQ(log.lines().size(), 1u);
  std::vector<eng::Texture*> ofScreen;
  // Both textures asked for since the new set began are in it, the placeholder too. Surviving
  // beginAtlasSet is not enough, as held.png kept its old number until addImage was called.
  cache.texturesOfSet(before + 1, ofScreen);
  EXPECT_EQ(ofScreen.size(), 2u);
  cache.removeAll();
}

}  // namespace
