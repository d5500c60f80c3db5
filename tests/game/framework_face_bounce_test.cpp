// A face's bounce outliving the level that started it: the shoppers are shared between the
// supermarket levels, so a bounce begun by one level can end while the next one holds them.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/Houses.h"
#include "game/framework/CharacterFaces.h"
#include "game/framework/LevelBase.h"
#include "tests/game/app_fixture.h"

namespace {

class FacingLevel : public LevelBase {
 public:
  static FacingLevel* create() {
    auto* level = new FacingLevel();
    level->init();
    level->autorelease();
    return level;
  }
  using LevelBase::_character;
  using LevelBase::changeExpression;

 protected:
  FacingLevel() : LevelBase(House::FirstAid, LevelRules{.randomFaces = true}) {}
};

// A shopper with its face group (tag 50000) holding mouth, eyebrows and eyes.
eng::Node* makeShopper() {
  eng::Node* shopper = eng::Node::create();
  shopper->setName("boy");
  eng::Node* group = eng::Node::create();
  shopper->addChild(group, 0, 50000);
  for (int tag : {1000, 2000, 3000}) {
    eng::Node* holder = eng::Node::create();
    group->addChild(holder, 0, tag);
    holder->addChild(eng::Sprite::create("part.png"), 0, tag * 10);
  }
  return shopper;
}

std::string picture(const eng::Sprite* sprite) {
  return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
}

class FaceBounceTest : public apptest::AppFixture {
 protected:
  void TearDown() override {
    GameData::getInstance()->reset();
    AppFixture::TearDown();
  }
};

TEST_F(FaceBounceTest, ABounceEndingAfterItsLevelIsGoneLeavesTheFaceAlone) {
  GameScene* host = openHost(0);
  ASSERT_NE(host, nullptr);
  eng::RefPtr<eng::Node> shopper(makeShopper());
  eng::Sprite* mouth = findMouthSprite(shopper.get());
  ASSERT_NE(mouth, nullptr);

  FacingLevel* level = FacingLevel::create();
  host->addChild(level);
  level->addChild(shopper.get());
  level->_character = shopper.get();
  // The face changes on every other call and only on an even draw: call until a bounce runs.
  for (int call = 0; call < 64 && mouth->getNumberOfRunningActions() == 0; ++call) {
    level->changeExpression(1.0f);
  }
  ASSERT_GT(mouth->getNumberOfRunningActions(), 0u);

  // The next level takes the shopper while the old one goes away mid-bounce.
  eng::Node* next = eng::Node::create();
  host->addChild(next);
  shopper->removeFromParentAndCleanup(false);
  next->addChild(shopper.get());
  level->removeFromParent();
  step();
  stepSeconds(1.0);

  EXPECT_EQ(mouth->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(picture(mouth), "part.png");
}

}  // namespace
