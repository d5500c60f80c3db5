// Pictures of the menu to be looked at, drawn off screen into the build tree: the column folded
// out on a level, and the photo panel over it. Each must show something.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/FrameCapture.h"
#include "tests/game/menu_fixture.h"

namespace {

using menutest::MenuFixture;

class MenuPictureTest : public MenuFixture {
 protected:
  // Saves what the window shows now; the number of colours on a coarse grid, 0 without GL.
  int shoot(const std::string& file) {
    std::string error;
    std::optional<eng::Image> picture = _capture.capture(scene(), _winSize, error);
    if (!picture) {
      _skipReason = error;
      return 0;
    }
    EXPECT_TRUE(picture->save(file)) << file;
    std::vector<uint32_t> seen;
    for (int y = 0; y < picture->height; y += 16) {
      for (int x = 0; x < picture->width; x += 16) {
        eng::Color4B c = picture->pixel(x, y);
        uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
      }
    }
    return int(seen.size());
  }
  eng::FrameCapture _capture;
  std::string _skipReason;
};

TEST_F(MenuPictureTest, UnfoldedMenuAndPhotoPanelAreDrawn) {
  openHost(5);
  unfold();
  const int menuColours = shoot("shot_menu_unfolded.png");
  if (menuColours == 0) GTEST_SKIP() << "no GL context: " << _skipReason;
  EXPECT_GT(menuColours, 5);
  ASSERT_TRUE(touchButton(MenuLayer::photoMenuSprite));
  stepSeconds(0.6);
  EXPECT_GT(shoot("shot_photo_panel.png"), 5);
}

}  // namespace
