// Pictures of the menu to be looked at, drawn off screen into the build tree: the column folded
// out on a level, and the photo panel over it. Each must show something.
#include <string>

#include "tests/game/menu_fixture.h"
#include "tests/game/scene_picture.h"

namespace {

using menutest::MenuFixture;
using picturetest::ScenePicture;

class MenuPictureTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    std::string error;
    if (!_picture.available(error)) GTEST_SKIP() << "no GL context: " << error;
  }
  // Saves what the window shows now; the number of colours on a coarse grid.
  int shoot(const std::string& file) {
    return ScenePicture::distinctColours(_picture.shoot(scene(), _winSize, file), 16);
  }
  ScenePicture _picture;
};

TEST_F(MenuPictureTest, UnfoldedMenuAndPhotoPanelAreDrawn) {
  openHost(5);
  unfold();
  EXPECT_GT(shoot("shot_menu_unfolded.png"), 5);
  ASSERT_TRUE(touchButton(MenuLayer::photoMenuSprite));
  stepSeconds(0.6);
  EXPECT_GT(shoot("shot_photo_panel.png"), 5);
}

}  // namespace
