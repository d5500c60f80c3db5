// Pictures of the city map rendered off screen into the build tree, to be looked at: the map at
// rest and with the car on its way from A to G.
#include <string>

#include "engine/core/Director.h"
#include "tests/game/map_fixture.h"
#include "tests/game/scene_picture.h"

namespace {

using maptest::MapFixture;

class MapPictureTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    std::string error;
    if (!_picture.available(error)) GTEST_SKIP() << "no GL context: " << error;
  }
  eng::Image shoot(const std::string& file) {
    return _picture.shoot(scene(), eng::Director::getInstance()->getWinSize(), file);
  }
  // How much of the car's body, 60 x 20 points over its wheels, shows in its yellow.
  static float yellowAround(const eng::Image& pixels, const eng::Skeleton* car) {
    eng::Vec2 base = car->convertToWorldSpace(eng::Vec2(0, 0));
    int yellow = 0, all = 0;
    for (int dy = 4; dy < 24; ++dy) {
      for (int dx = -30; dx < 30; ++dx) {
        eng::Color4B c = pixels.pixel(int(base.x) + dx, pixels.height - 1 - (int(base.y) + dy));
        yellow += c.r > 200 && c.g > 160 && c.b < 90;
        ++all;
      }
    }
    return float(yellow) / float(all);
  }

  picturetest::ScenePicture _picture;
};

// The car's body is yellow: it must show at its stop at rest and on the road mid-drive, over
// the road and the town, never hidden under the map layout.
TEST_F(MapPictureTest, CarShowsOnTheRoadAtRestAndMidDrive) {
  openMap();
  stepSeconds(0.2);
  eng::Skeleton* car = map()->getRearCar();
  eng::Image idle = shoot("shot_map_idle.png");
  EXPECT_GT(yellowAround(idle, car), 0.25f);

  touchDown(stationPoint(6));
  // Four tenths of the way the car is on the road between C and D, clear of every building.
  stepSeconds(driveSeconds(walk("A", "G")) * 0.4);
  eng::Image moving = shoot("shot_map_drive.png");
  EXPECT_NE(car->getPosition(), layoutRoutePoint("A"));
  EXPECT_GT(yellowAround(moving, car), 0.25f);
}

}  // namespace
