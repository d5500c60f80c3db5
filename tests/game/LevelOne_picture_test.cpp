// A picture of the shopping level mid-play, rendered off screen into the build tree to be
// looked at: shelves, a shopper, the cart with one item and the list with one tick.
#include <algorithm>
#include <memory>

#include "engine/render/GLES2Renderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"
#include "tests/game/LevelOne_fixture.h"

namespace {

class LevelOnePicture : public leveltest::LevelOneFixture {
 protected:
  void SetUp() override {
    LevelOneFixture::SetUp();
    std::string error;
    _context = eng::OffscreenContext::create(768, 1024, error);
    if (!_context) GTEST_SKIP() << "no GL context: " << error;
    _renderer = std::make_unique<eng::GLES2Renderer>();
  }
  void TearDown() override {
    _renderer.reset();
    _context.reset();
    LevelOneFixture::TearDown();
  }
  std::unique_ptr<eng::OffscreenContext> _context;
  std::unique_ptr<eng::GLES2Renderer> _renderer;
};

TEST_F(LevelOnePicture, MidPlayTheShelvesTheShopperTheCartAndTheListAreDrawn) {
  LevelOne* one = startShopping();
  carryToCart(listIds().front());
  one->getAisleView()->setContentOffset(eng::Vec2(-300, 0));
  step();
  eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(768, 1024);
  ASSERT_TRUE(target);
  target->visit(*_renderer, scene(), {0, 0, 0, 255});
  EXPECT_TRUE(target->saveToFile("shot_levelone.png"));
  eng::Image pixels = target->readPixels();
  std::vector<uint32_t> seen;
  for (int y = 0; y < pixels.height; y += 8) {
    for (int x = 0; x < pixels.width; x += 8) {
      eng::Color4B c = pixels.pixel(x, y);
      uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
  }
  // Fruit, cakes, drinks, shelves, wall, characters and the list each bring colours of their own.
  EXPECT_GT(seen.size(), 20u);
}

}  // namespace
