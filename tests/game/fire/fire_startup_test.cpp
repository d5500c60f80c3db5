// The game's start-up teaches the layout reader the engine's particle and skeleton nodes, so the
// fires of the fire rescue's background load as fires and not as empty nodes.
#include <gtest/gtest.h>

#include "engine/assets/LayoutReader.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/Skeleton.h"
#include "tests/game/app_fixture.h"

namespace {

class FireStartupTest : public apptest::AppFixture {};

TEST_F(FireStartupTest, LayoutsHoldParticleSystemsAndSkeletonsOnceTheGameHasStarted) {
  launch();
  eng::Node* layout = eng::LayoutReader::loadFromText(R"({"children": [
      {"type": "ParticleSystem", "name": "spark", "file": "cloth_stars.plist", "pos": [10, 20]},
      {"type": "Skeleton", "name": "house", "file": "guanka4.json", "animation": "daiji"}]})",
                                                      "startup_types.csb");
  auto* spark = dynamic_cast<eng::ParticleSystem*>(layout->getChildByName("spark"));
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->getFile(), "cloth_stars.plist");
  EXPECT_EQ(spark->getPosition(), eng::Vec2(10, 20));
  EXPECT_NE(dynamic_cast<eng::Skeleton*>(layout->getChildByName("house")), nullptr);

  eng::Node* background = eng::LayoutReader::load("bg_guanka4.csb");
  for (const char* fire : {"Particle_fire1", "Particle_fire2"}) {
    auto* system = dynamic_cast<eng::ParticleSystem*>(background->getChildByName(fire));
    ASSERT_NE(system, nullptr) << fire;
    EXPECT_TRUE(system->isActive()) << fire;
    EXPECT_EQ(system->getScale(), 1.0f) << fire;
  }
  for (const std::string& line : _logs) EXPECT_EQ(line.find("unknown"), std::string::npos) << line;
}

}  // namespace
