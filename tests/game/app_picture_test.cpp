// Pictures of the shell screens rendered off screen into the build tree, to be looked at: the
// logo, the start screen after the intro, and the loading picture. Each must show something.
#include <string>

#include "tests/game/app_fixture.h"
#include "tests/game/scene_picture.h"

namespace {

using apptest::AppFixture;
using picturetest::ScenePicture;

class ShellPictureTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::string error;
    if (!_picture.available(error)) GTEST_SKIP() << "no GL context: " << error;
  }
  // Saves the running scene as FILE in the build tree; returns how many colours it has.
  int shoot(const std::string& file) {
    return ScenePicture::distinctColours(_picture.shoot(scene(), _winSize, file), 16);
  }
  ScenePicture _picture;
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

// The share of points on a grid that are black.
double blackShare(const eng::Image& picture) {
  int black = 0, all = 0;
  for (int y = 0; y < picture.height; y += 8) {
    for (int x = 0; x < picture.width; x += 8) {
      const eng::Color4B c = picture.pixel(x, y);
      black += c.r < 16 && c.g < 16 && c.b < 16;
      ++all;
    }
  }
  return all ? double(black) / all : 1.0;
}

// From its first frame, while the characters are still running in, to the waiting button, the
// start screen has a picture behind the characters.
TEST_F(ShellPictureTest, TheStartScreenIsNeverBlack) {
  launch();
  step(framesIn(LogoMediator::ShowSeconds));
  ASSERT_EQ(rootType(), "StartScene");
  const struct {
    double after;
    const char* file;
  } moments[] = {{0, "shot_start_first_frame.png"}, {0.5, "shot_start_half_second.png"},
                 {3.5, "shot_start_waiting.png"}};
  double waited = 0;
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.file);
    stepSeconds(moment.after - waited);
    waited = moment.after;
    const eng::Image picture = _picture.shoot(scene(), _winSize, moment.file);
    EXPECT_LT(blackShare(picture), 0.05);
  }
}

}  // namespace
