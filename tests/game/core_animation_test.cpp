// The game's frame animations by kind, and the overlay that the level-start illustration puts up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SpriteFrame.h"
#include "game/core/GameOther.h"
#include "tests/engine/EngineFixture.h"

namespace {

// Checks the shared helpers that build frame animations, put up the level-start overlay and name
// particle files. The first two tests walk a table of cases and compare what the helper built with
// the expected row; the last checks a single name.
class AnimationTest : public enginetest::EngineFixture {};

TEST_F(AnimationTest, EachKindHasItsFramesTimingAndLoops) {
  struct Case {
    int kind;
    std::vector<std::string> frames;
    float delay;
    bool restore;
    unsigned loops;
  };
  // Kinds 5 and -1 lie outside the known range and still give an animation, with no frames, a 0.3
  // s delay and one loop. The loop below uses the result without a null check, so it relies on
  // this.
  const Case cases[] = {
      {0, {"tishi1_gongju.png", "tishi2_gongju.png"}, 0.2f, true, 2},
      {1, {"jiantou_qingli.png"}, 0.2f, true, 4},
      {2, {"wuqi2_gongju.png", "wuqi1_gongju.png", "touming.png"}, 1.0f, false, eng::RepeatEndless},
      {3,
       {"biyan1_girl_guanka6_2.png", "biyan2_girl_guanka6_2.png", "biyan3_girl_guanka6_2.png",
        "touming.png"},
       0.1f, false, 1},
      {4, {"gaodugan1_guanka6_1.png", "gaodugan2_guanka6_1.png", "gaodugan3_guanka6_1.png"}, 0.3f,
       false, 1},
      {5, {}, 0.3f, false, 1},
      {-1, {}, 0.3f, false, 1},
  };
  for (const Case& c : cases) {
    eng::Animation* animation = GameOther::createAnimation(c.kind);
    std::vector<std::string> frames;
    // Frames are compared by texture name and in order, so a swapped pair fails as well.
    for (const auto& frame : animation->getFrames()) frames.push_back(frame->getTexture()->getName());
    EXPECT_EQ(frames, c.frames) << "kind " << c.kind;
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.delay) << "kind " << c.kind;
    EXPECT_EQ(animation->getRestoreOriginalFrame(), c.restore) << "kind " << c.kind;
    EXPECT_EQ(animation->getLoops(), c.loops) << "kind " << c.kind;
  }
}

TEST_F(AnimationTest, ThePicnicIllustrationPutsItsOverlayHigher) {
  struct Case {
    int house;
    int z;
  };
  // House 8 gets its overlay at z 2, the other two houses at 0.
  for (const Case& c : {Case{8, 2}, Case{1, 0}, Case{0, 0}}) {
    eng::Node* level = add(eng::Node::create());
    GameOther::AddChaHua(c.house, level);
    eng::LayerColor* overlay = GameOther::_layerColor.get();
    ASSERT_NE(overlay, nullptr) << c.house;
    EXPECT_EQ(overlay->getParent(), level) << c.house;
    EXPECT_EQ(overlay->getLocalZOrder(), c.z) << c.house;
    EXPECT_EQ(overlay->getOpacity(), 104) << c.house;
    // The overlay pointer is static and shared by the cases, so it is cleared before its level
    // goes and the next house puts up its own.
    GameOther::RemoveLayerColor();
    level->removeFromParent();
  }
}

TEST_F(AnimationTest, PlatformParticleFilesCarryTheAndroidSuffix) {
  EXPECT_EQ(GameOther::getPlatformPlist("yanhua"), "yanhua_android.plist");
}

}  // namespace
