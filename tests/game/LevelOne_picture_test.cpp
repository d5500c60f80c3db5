// A picture of the shopping level mid-play, rendered off screen into the build tree to be
// looked at: shelves, a shopper, the cart with one item and the list with one tick.
#include <string>

#include "engine/core/Director.h"
#include "tests/game/LevelOne_fixture.h"
#include "tests/game/scene_picture.h"

namespace {

class LevelOnePicture : public leveltest::LevelOneFixture {
 protected:
  void SetUp() override {
    LevelOneFixture::SetUp();
    std::string error;
    if (!_picture.available(error)) GTEST_SKIP() << "no GL context: " << error;
  }
  picturetest::ScenePicture _picture;
};

TEST_F(LevelOnePicture, MidPlayTheShelvesTheShopperTheCartAndTheListAreDrawn) {
  LevelOne* one = startShopping();
  carryToCart(listIds().front());
  one->getAisleView()->setContentOffset(eng::Vec2(-300, 0));
  step();
  eng::Image pixels =
      _picture.shoot(scene(), eng::Director::getInstance()->getWinSize(), "shot_levelone.png");
  // Fruit, cakes, drinks, shelves, wall, characters and the list each bring colours of their own.
  EXPECT_GT(picturetest::ScenePicture::distinctColours(pixels, 8), 20);
}

}  // namespace
