/*
 * Checks that layout text can create particle systems and skeletons once the effects types are
 * registered. The tests load JSON through LayoutReader, find children by name and cast them to the
 * effect class. The log captured by the base fixture then tells whether loading was quiet or
 * complained.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/LayoutReader.h"
#include "engine/effects/EffectsLayoutTypes.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/Skeleton.h"
#include "tests/engine/effects_fixture.h"

namespace {

class EffectsLayoutTest : public effectstest::EffectsTest {
 protected:
  void SetUp() override {
    // The base step comes first: it fills the asset index with the particle and skeleton files
    // that the layouts name, and starts the log capture.
    EffectsTest::SetUp();
    eng::registerEffectsLayoutTypes();
  }
};

// The fire-rescue background holds its two fires as particle systems inside the layout.
TEST_F(EffectsLayoutTest, ParticleSystemsAndSkeletonsComeOutOfALayout) {
  const std::string layout = R"({"type": "Node", "name": "bg", "children": [
      {"type": "ParticleSystem", "name": "Particle_fire1", "file": "fire.plist", "pos": [200, 300], "scale": 0.5},
      {"type": "ParticleSystem", "name": "Particle_fire2", "file": "fire.plist", "pos": [500, 320]},
      {"type": "Skeleton", "name": "house", "file": "guanka2.json", "animation": "daiji", "skeletonScale": 2}]})";
  eng::RefPtr<eng::Node> root = eng::LayoutReader::loadFromText(layout, "fires.csb");
  auto* fire1 = dynamic_cast<eng::ParticleSystem*>(root->getChildByName("Particle_fire1"));
  auto* fire2 = dynamic_cast<eng::ParticleSystem*>(root->getChildByName("Particle_fire2"));
  // A missing child and a plain node both give null here, so the test stops before either pointer
  // is used.
  ASSERT_TRUE(fire1 && fire2);
  EXPECT_EQ(fire1->getFile(), "fire.plist");
  EXPECT_EQ(fire1->getPosition(), eng::Vec2(200, 300));
  EXPECT_FLOAT_EQ(fire1->getScale(), 0.5f);
  EXPECT_TRUE(fire2->isActive());
  auto* house = dynamic_cast<eng::Skeleton*>(root->getChildByName("house"));
  ASSERT_TRUE(house);
  EXPECT_EQ(house->getCurrentAnimationName(), "daiji");
  EXPECT_FLOAT_EQ(house->getSkeletonScale(), 2.0f);
  EXPECT_TRUE(_log.empty()) << _log.front();
}

TEST_F(EffectsLayoutTest, EntryWithoutAFileLogsAndAPlainNodeStandsIn) {
  const std::string layout = R"({"children": [{"type": "ParticleSystem", "name": "smoke"}]})";
  eng::RefPtr<eng::Node> root = eng::LayoutReader::loadFromText(layout, "smoke.csb");
  eng::Node* smoke = root->getChildByName("smoke");
  ASSERT_TRUE(smoke);
  // The entry must still yield a child under its name, so code that looks it up finds a node,
  // though not one that can be cast to the effect.
  EXPECT_EQ(dynamic_cast<eng::ParticleSystem*>(smoke), nullptr);
  EXPECT_GE(logLinesWith("smoke"), 1);
}

}  // namespace
