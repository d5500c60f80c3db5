// Layout placement by scale mode and anchor name, at the design size and at other windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetIndex.h"
#include "game/core/GameOther.h"
#include "game/core/GameReaderManager.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace {

// Writes a small JSON layout into a temp folder, registers it under a fixed asset name, and checks
// the scale, anchor point and position that GameReaderManager gives the loaded root. The
// registration happens in the fixture's set-up, so a test can load by name straight away. Expected
// numbers come from comparing the window with the 768 x 1024 design, so a test must set its window
// size before it asks for a scale or a node. Failed loads and failed child lookups are covered at
// the end.
constexpr const char* Layout = "core_reader_full.csb";

class ReaderTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    _file = _temp / Layout;
    // The stream is a temporary that closes at the end of this statement, so the text is complete
    // on disk before the path is registered. The root has exactly the design size; the full-window
    // checks depend on that.
    std::ofstream(_file) << R"({"type":"Node","name":"root","size":[768,1024],
      "children":[{"type":"Node","name":"panel","size":[10,10]}]})";
    eng::AssetIndex::getInstance().add(Layout, _file.string());
  }
  testsupport::TempFolder _temp{"core_reader"};
  std::filesystem::path _file;
};

struct Scales {
  float small, big, width, height;
};

TEST_F(ReaderTest, WindowScalesCompareTheWindowWithThePortraitDesign) {
  struct Case {
    eng::Size window;
    Scales expected;
  };
  // Each window side is divided by its design side; small is the lesser ratio and big the greater.
  // For 1536 x 1024 the ratios are 2 and 1. For 600 x 800 both are 0.78125, so all four values
  // agree.
  const Case cases[] = {
      {{768, 1024}, {1, 1, 1, 1}},
      {{1536, 1024}, {1, 2, 2, 1}},
      {{384, 1024}, {0.5f, 1, 0.5f, 1}},
      {{600, 800}, {600.0f / 768, 800.0f / 1024, 600.0f / 768, 800.0f / 1024}},
  };
  for (const Case& c : cases) {
    director()->setWinSize(c.window);
    // The window width alone labels a failure, which is enough because no two cases share a width.
    EXPECT_FLOAT_EQ(GameOther::getWindowSmallScale(), c.expected.small) << c.window.width;
    EXPECT_FLOAT_EQ(GameOther::getWindowBigScale(), c.expected.big) << c.window.width;
    EXPECT_FLOAT_EQ(GameOther::getWindwoWidthScale(), c.expected.width) << c.window.width;
    EXPECT_FLOAT_EQ(GameOther::getWindwoHeightScale(), c.expected.height) << c.window.width;
  }
}

struct PlacementCase {
  const char* anchor;
  int mode;
  eng::Vec2 scale;
  eng::Vec2 anchorPoint;
  eng::Vec2 position;
};

// Checks one returned node against its table row. Positions get a tolerance of 1e-3 because they
// come from products and differences of scaled sizes. The node must have no parent yet: attaching
// it is the caller's job.
void expectPlacement(const PlacementCase& c, eng::Node* node, const char* window) {
  const std::string what = std::string(window) + " " + c.anchor + " mode " + std::to_string(c.mode);
  EXPECT_FLOAT_EQ(node->getScaleX(), c.scale.x) << what;
  EXPECT_FLOAT_EQ(node->getScaleY(), c.scale.y) << what;
  EXPECT_FLOAT_EQ(node->getAnchorPoint().x, c.anchorPoint.x) << what;
  EXPECT_FLOAT_EQ(node->getAnchorPoint().y, c.anchorPoint.y) << what;
  EXPECT_NEAR(node->getPositionX(), c.position.x, 1e-3) << what;
  EXPECT_NEAR(node->getPositionY(), c.position.y, 1e-3) << what;
  EXPECT_EQ(node->getParent(), nullptr) << what;
}

TEST_F(ReaderTest, AtTheDesignSizeEveryAnchorPutsAFullLayoutOnTheWindow) {
  for (const char* anchor : {"center", "bottom", "right_center", "left_center", "bottom_left"}) {
    // At the design size every ratio is 1, so none of the modes may change the result, and the box
    // must run from (0, 0) to (768, 1024) for all five anchors.
    for (int mode = 0; mode <= 5; ++mode) {
      eng::Node* node = GameReaderManager::getNodeReaderFile(Layout, anchor, mode);
      scene()->addChild(node);
      const eng::Rect box = node->getBoundingBox();
      EXPECT_NEAR(box.getMinX(), 0, 1e-3) << anchor << " " << mode;
      EXPECT_NEAR(box.getMinY(), 0, 1e-3) << anchor << " " << mode;
      EXPECT_NEAR(box.getMaxX(), 768, 1e-3) << anchor << " " << mode;
      EXPECT_NEAR(box.getMaxY(), 1024, 1e-3) << anchor << " " << mode;
      // Detached so that the 30 combinations don't pile up in one scene.
      node->removeFromParent();
    }
  }
}

TEST_F(ReaderTest, PlacementOnAWideWindow) {
  // 1536 x 1024: small 1, big 2, width 2, height 1.
  startEngine({1536, 1024});
  const eng::Vec2 centre(0.5f, 0.5f), corner(0, 0);
  // Mode 0 takes the small scale, 1 the big, 2 the width, 3 the height, and 4 width and height
  // separately. "right_center" in mode 1 is 1536 x 2048 after scaling, so x is 1536 - 1536 = 0 and
  // y is (1024 - 2048) / 2 = -512. Mode 9 ends up like mode 0, and an unknown anchor name, which
  // includes "Center" with a capital, puts the corner at (0, 0).
  const PlacementCase cases[] = {
      {"center", 0, {1, 1}, centre, {768, 512}},
      {"center", 1, {2, 2}, centre, {768, 512}},
      {"bottom", 1, {2, 2}, centre, {768, 1024}},
      {"bottom", 3, {1, 1}, centre, {768, 512}},
      {"bottom_left", 2, {2, 2}, corner, {0, 0}},
      {"right_center", 0, {1, 1}, corner, {768, 0}},
      {"right_center", 1, {2, 2}, corner, {0, -512}},
      {"left_center", 4, {2, 1}, corner, {0, 0}},
      {"left_center", 1, {2, 2}, corner, {0, -512}},
      {"nowhere", 2, {2, 2}, corner, {0, 0}},
      {"center", 9, {1, 1}, centre, {768, 512}},
      {"Center", 0, {1, 1}, corner, {0, 0}},
  };
  for (const PlacementCase& c : cases) {
    expectPlacement(c, GameReaderManager::getNodeReaderFile(Layout, c.anchor, c.mode), "1536x1024");
  }
}

TEST_F(ReaderTest, PlacementOnASmallTallWindow) {
  // 600 x 1200: small 0.78125, big 1.171875, width 0.78125, height 1.171875.
  startEngine({600, 1200});
  const float s = 600.0f / 768, b = 1200.0f / 1024;
  const eng::Vec2 centre(0.5f, 0.5f), corner(0, 0);
  // With s the layout is 600 x 800: "bottom" centres it at y = 400 so its lower edge sits on 0,
  // and "right_center" leaves (1200 - 800) / 2 = 200 below it. With b it is 900 x 1200, so
  // "right_center" starts at x = 600 - 900 = -300.
  const PlacementCase cases[] = {
      {"center", 0, {s, s}, centre, {300, 600}},
      {"bottom", 0, {s, s}, centre, {300, s * 512}},
      {"bottom", 4, {s, b}, centre, {300, 600}},
      {"right_center", 0, {s, s}, corner, {0, (1200 - s * 1024) / 2}},
      {"right_center", 1, {b, b}, corner, {600 - b * 768, 0}},
      {"left_center", 2, {s, s}, corner, {0, (1200 - s * 1024) / 2}},
      {"bottom_left", 4, {s, b}, corner, {0, 0}},
  };
  for (const PlacementCase& c : cases) {
    expectPlacement(c, GameReaderManager::getNodeReaderFile(Layout, c.anchor, c.mode), "600x1200");
  }
}

TEST_F(ReaderTest, ChildLookupIsDirectOnly) {
  eng::Node* root = GameReaderManager::getNodeReaderFile(Layout, "center", 0);
  EXPECT_NE(GameReaderManager::getNodeFromParent(root, "panel"), nullptr);
  EXPECT_EQ(GameReaderManager::getNodeFromParent(root, "missing"), nullptr);
  // A null parent gives null, just as an unknown name does, so a caller can pass on an earlier
  // failed lookup.
  EXPECT_EQ(GameReaderManager::getNodeFromParent(nullptr, "panel"), nullptr);
}

TEST_F(ReaderTest, AMissingLayoutStillGivesAPlacedNode) {
  eng::Node* node = GameReaderManager::getNodeReaderFile("core_reader_absent.csb", "center", 1);
  ASSERT_NE(node, nullptr);
  // Half of 768 x 1024: placement is worked out even though no layout was loaded, so callers get a
  // usable node.
  EXPECT_EQ(node->getPosition(), eng::Vec2(384, 512));
}

}  // namespace
