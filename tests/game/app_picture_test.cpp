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

}  // namespace
