// The shopping level on the shared level pattern, where it differs from the other levels: the
// illustration lets go the moment it is closed, a missed tap on it still reaches the menu, goods
// lift on any move and are never lifted twice, the shopper's faces, and one way back to the map.
#include <algorithm>
#include <set>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/scene/LayerColor.h"
#include "game/app/MenuLayer.h"
#include "game/core/GameOther.h"
#include "game/framework/CharacterFaces.h"
#include "tests/game/LevelOne_fixture.h"

namespace {

using leveltest::LevelOneFixture;

class LevelOneConventions : public LevelOneFixture {
 protected:
  // The intro pan and the illustration's drop are over; the close button waits.
  eng::Node* waitForChaHua() {
    open();
    stepSeconds(1.5 + 3.5);
    return GameMain::gameMainInstance->getChaHuaNode();
  }
  static std::string pictureOf(const eng::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
  }
};

TEST_F(LevelOneConventions, ClosingTheIllustrationLetsItGoAtOnceAndTheFirstShopperComesThatFrame) {
  eng::WeakRef<eng::Node> chaHua = waitForChaHua();
  ASSERT_TRUE(chaHua);
  ASSERT_TRUE(GameOther::_layerColor);
  EXPECT_FALSE(level()->isLevelReady());
  EXPECT_EQ(level()->getCurrentShopper(), nullptr);

  touchDown(centreOf(chaHua->getChildByName("chahao_chahua")));
  // No waiting for the fade: reference and dimming are gone and the level runs.
  EXPECT_EQ(GameMain::gameMainInstance->getChaHuaNode(), nullptr);
  EXPECT_FALSE(GameOther::_layerColor);
  EXPECT_TRUE(level()->isLevelReady());
  EXPECT_TRUE(level()->isActive());
  EXPECT_NE(level()->getCurrentShopper(), nullptr);
  EXPECT_NE(level()->getListLayout(), nullptr);
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 1);
  // The illustration itself still fades out over its second before it goes.
  touchUp(centreOf(chaHua->getChildByName("chahao_chahua")));
  ASSERT_TRUE(chaHua);
  EXPECT_LT(chaHua->getOpacity(), 255);
  stepSeconds(1.0);
  EXPECT_FALSE(chaHua);
}

TEST_F(LevelOneConventions, AMissedTapOnTheIllustrationFoldsTheMenuAndLeavesTheIllustration) {
  eng::Node* chaHua = waitForChaHua();
  ASSERT_NE(chaHua, nullptr);
  tap(centreOf(MenuLayer::XMenuSprite.get()));
  stepSeconds(MenuLayer::UnfoldSeconds);
  ASSERT_TRUE(MenuLayer::isUnfolded());

  // Low on the screen: clear of the close button and of the menu's corners.
  tap(eng::Vec2(_winSize.width / 2, 40));
  stepSeconds(MenuLayer::FoldSeconds + 0.1);
  EXPECT_FALSE(MenuLayer::isUnfolded());
  EXPECT_EQ(GameMain::gameMainInstance->getChaHuaNode(), chaHua);
  EXPECT_FALSE(level()->isLevelReady());
}

// Goods lift on any move, and once lifted the press-and-hold timer leaves them alone; a finger
// held still lifts them on the sixth frame after it came down.
TEST_F(LevelOneConventions, GoodsLiftOnceWhetherHeldOrMovedAlongEitherAxis) {
  struct Case {
    const char* name;
    eng::Vec2 move;  // zero: held still
  };
  const Case cases[] = {
      {"held still", {0, 0}},
      {"slid along x", {6, 0}},
      {"slid along y", {0, 6}},
      {"moved in both", {6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::getInstance()->reset();
    eng::random().seed48(7);
    ASSERT_NE(startShopping(), nullptr);
    const eng::Vec2 from = bringIntoView(listIds().front());
    touchDown(from);
    eng::WeakRef<eng::Sprite> icon;
    if (c.move == eng::Vec2(0, 0)) {
      step(5);
      EXPECT_EQ(level()->getDropIcon(), nullptr);
      step(1);
      icon = level()->getDropIcon();
      ASSERT_TRUE(icon);
      EXPECT_EQ(icon->getPosition(), from);
    } else {
      touchMove(from + c.move);
      icon = level()->getDropIcon();
      ASSERT_TRUE(icon);
      EXPECT_EQ(icon->getPosition(), from + c.move);
    }
    step(12);
    EXPECT_TRUE(icon);
    EXPECT_EQ(level()->getDropIcon(), icon.get());
    EXPECT_EQ(dropIcons(), 1);
    touchMove(from + eng::Vec2(40, 40));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getPosition(), from + eng::Vec2(40, 40));
    touchUp(from + eng::Vec2(40, 40));
    stepSeconds(1.0);
    EXPECT_EQ(dropIcons(), 0);
    EXPECT_TRUE(shelfGoods(listIds().front())->isVisible());
  }
}

TEST_F(LevelOneConventions, ACancelledDragSendsTheGoodsHomeAndFreesTheFinger) {
  ASSERT_NE(startShopping(), nullptr);
  const int id = listIds().front();
  const eng::Vec2 from = bringIntoView(id);
  touchDown(from);
  touchMove(from + eng::Vec2(30, 30));
  ASSERT_NE(level()->getDropIcon(), nullptr);
  touchCancel(from + eng::Vec2(30, 30));
  EXPECT_EQ(level()->getClickTargetNode(), nullptr);
  stepSeconds(1.0);
  EXPECT_EQ(dropIcons(), 0);
  EXPECT_EQ(level()->getDropTargetNode(), nullptr);
  EXPECT_TRUE(shelfGoods(id)->isVisible());
  EXPECT_EQ(level()->getItemsBought(), 0);
  carryToCart(id);
  EXPECT_EQ(level()->getItemsBought(), 1);
}

// The shopper on stage blinks and pulls faces on the shared timers: the mouth dips to 0.4 (the
// eyebrows stay put) and never shows the same face twice running.
TEST_F(LevelOneConventions, TheShopperBlinksAndChangesFacesWithALowMouth) {
  ASSERT_NE(startShopping(), nullptr);
  eng::Node* shopper = level()->getCurrentShopper();
  ASSERT_NE(shopper, nullptr);
  eng::Sprite* mouth = findMouthSprite(shopper);
  eng::Sprite* eyebrows = findEyebrowSprite(shopper);
  eng::Sprite* eye = findEyeSprite(shopper);
  ASSERT_TRUE(mouth && eyebrows && eye);
  std::set<std::string> faces;
  for (int face = 0; face < FaceCount; ++face) faces.insert(faceMouthPicture(shopper->getName(), face));
  const std::string closedEye = winkFramePicture(shopper->getName(), eye->getName(), 1);

  float lowest = 1;
  float lowestEyebrows = 1;
  int bounces = 0;
  bool blinked = false;
  // The face before the bounce under way; empty between bounces.
  std::string before;
  for (int frame = 0; frame < framesIn(30); ++frame) {
    step();
    lowest = std::min(lowest, mouth->getScale());
    lowestEyebrows = std::min(lowestEyebrows, eyebrows->getScale());
    blinked = blinked || pictureOf(eye) == closedEye;
    const bool bouncing = mouth->getNumberOfRunningActions() > 0;
    if (bouncing && before.empty()) before = pictureOf(mouth);
    if (bouncing || before.empty()) continue;
    ++bounces;
    const std::string after = pictureOf(mouth);
    EXPECT_NE(after, before);
    EXPECT_EQ(faces.count(after), 1u) << after;
    EXPECT_FLOAT_EQ(mouth->getScale(), 1.0f);
    before.clear();
  }
  EXPECT_GT(bounces, 1);
  EXPECT_NEAR(lowest, 0.4f, 1e-4);
  EXPECT_FLOAT_EQ(lowestEyebrows, 1.0f);
  EXPECT_TRUE(blinked);
}

TEST_F(LevelOneConventions, ABackKeyPressedTwiceLoadsTheMapOnce) {
  open();
  stepSeconds(0.2);
  pressKey(eng::KeyCode::Back);
  step(10);
  pressKey(eng::KeyCode::Back);
  stepSeconds(2.0);
  int mapBuilds = 0;
  for (int house : _housesBuilt) mapBuilds += house == 0;
  EXPECT_EQ(mapBuilds, 1);
  EXPECT_EQ(GameScene::_houseIndex, 0);
}

// A banner brings the menu's back button down over the illustration's close button: where the
// two overlap, the close button answers and the child stays in the shop.
TEST_F(LevelOneConventions, UnderABannerTheCloseButtonAnswersBeforeTheBackButton) {
  GameStatics::menuOffY = -120;
  eng::Node* chaHua = waitForChaHua();
  ASSERT_NE(chaHua, nullptr);
  eng::Node* close = chaHua->getChildByName("chahao_chahua");
  eng::Sprite* back = MenuLayer::backMenuSprite.get();
  ASSERT_NE(back, nullptr);
  // A point on both buttons.
  const eng::Vec2 both = (centreOf(close) + centreOf(back)) * 0.5f;
  ASSERT_TRUE(GameOther::getIsClickNode(close, both));
  ASSERT_TRUE(GameOther::getIsClickNode(back, both));
  tap(both);
  EXPECT_EQ(GameMain::gameMainInstance->getChaHuaNode(), nullptr);
  EXPECT_TRUE(level()->isLevelReady());
  stepSeconds(2.0);
  EXPECT_TRUE(_housesBuilt.empty() || _housesBuilt.back() == LevelOne::HouseIndex);
  EXPECT_EQ(GameScene::_houseIndex, LevelOne::HouseIndex);
  // Once the illustration has gone the back button works as ever.
  tap(centreOf(back));
  stepSeconds(1.1);
  ASSERT_FALSE(_housesBuilt.empty());
  EXPECT_EQ(_housesBuilt.back(), 0);
  GameStatics::menuOffY = 0;
}

}  // namespace
