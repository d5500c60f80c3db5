// The game's start-up teaches the layout reader the engine's particle and skeleton nodes, so the
// fires of the fire rescue's background load as fires and not as empty nodes.
#include <gtest/gtest.h>

#include "engine/assets/LayoutReader.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/Skeleton.h"
#include "engine/scene/Sprite.h"
#include "game/framework/CharacterFaces.h"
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

// The character layout of house 7 is also where the supermarket finds its teacher: the shared
// face group by tags and her clothes by name, on the very sprites the fire rescue names.
TEST_F(FireStartupTest, TheFireRescuesCharacterLayoutStillHoldsTheSupermarketsTeacher) {
  launch();
  eng::Node* layout = eng::LayoutReader::load("guanka4.csb");
  eng::Node* teacher = layout->getChildByName("techer");
  ASSERT_NE(teacher, nullptr);
  eng::Node* clothes = teacher->getChildByName("teacher_renwu");
  ASSERT_NE(clothes, nullptr);
  EXPECT_NE(clothes->getChildByName("shenshangzawu"), nullptr);
  EXPECT_NE(clothes->getChildByName("dress_teacher"), nullptr);
  eng::Sprite* mouth = findMouthSprite(teacher);
  ASSERT_NE(mouth, nullptr);
  EXPECT_EQ(static_cast<eng::Node*>(mouth),
            clothes->getChildByName("mouth_teacher_renwu")->getChildByName("xiao_mouth"));
  eng::Sprite* eyebrows = findEyebrowSprite(teacher);
  ASSERT_NE(eyebrows, nullptr);
  EXPECT_EQ(static_cast<eng::Node*>(eyebrows),
            clothes->getChildByName("eyebrows_teacher_renwu")->getChildByName("xiao_eyebrows"));
  EXPECT_NE(findEyeSprite(teacher), nullptr);
}

}  // namespace
