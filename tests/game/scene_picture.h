// Pictures of the running game for a look by eye: the scene drawn off screen at the window
// size, saved into the build tree, and a coarse count of its colours so a test can tell a
// picture that shows something from a blank one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/render/Snapshot.h"

namespace picturetest {

class ScenePicture {
 public:
  // False, with the reason, when no offscreen GL context can be made.
  bool available(std::string& error) {
    return eng::Snapshot::shared().drawScene(nullptr, {1, 1}, error).has_value();
  }

  // Draws `scene` at `size` and saves it as `file`; a failed draw or save fails the test.
  eng::Image shoot(eng::Node* scene, eng::Size size, const std::string& file) {
    std::string error;
    std::optional<eng::Image> picture = eng::Snapshot::shared().drawScene(scene, size, error);
    EXPECT_TRUE(picture) << error;
    if (!picture) return {};
    EXPECT_TRUE(picture->save(file)) << file;
    return *picture;
  }

  // Different colours on a grid of `step` points.
  static int distinctColours(const eng::Image& picture, int step) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < picture.height; y += step) {
      for (int x = 0; x < picture.width; x += step) {
        eng::Color4B c = picture.pixel(x, y);
        uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
      }
    }
    return int(seen.size());
  }
};

}  // namespace picturetest
