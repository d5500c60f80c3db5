// Folding the menu in and out, in frames, on windows of several shapes; a level's tool still
// acting on the tap that folds the menu; the banner's room; the corner buttons.
#include <cmath>

#include "engine/actions/Actions.h"
#include "game/core/GameOther.h"
#include "game/framework/GameDropMediator.h"
#include "tests/game/menu_fixture.h"

namespace {

using menutest::MenuFixture;

class MenuFoldTest : public MenuFixture {};

// One tool, handled as every level handles a touch: the menu first, then the tool, then the
// touch handed on to the menu.
class OneToolLevel : public GameDropMediator {
 public:
  static OneToolLevel* create() {
    auto* level = new OneToolLevel();
    level->init();
    level->autorelease();
    return level;
  }
  bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
    GameScene* host = GameScene::gameScene.get();
    MenuLayer* menu = host->getMenuLayer();
    if (menu->menuButton(touch, false, host->getMenuFirstFlag(), host->getMenuSecondFlag()))
      return true;
    const bool hit = GameOther::getIsClickNode(_tool.get(), touch->getLocation());
    if (hit) ++uses;
    menu->menuButton(touch, true, true, true);
    return hit;
  }
  eng::WeakRef<eng::Sprite> _tool;
  int uses = 0;

 protected:
  void onRun() override {
    auto* tool = eng::Sprite::create("anniu9.png");
    tool->setPosition(384, 400);
    addChild(tool);
    _tool = tool;
  }
};

TEST_F(MenuFoldTest, ColumnFoldsOutToItsPlacesAndBackIntoTheMenuButtonOnEveryWindowShape) {
  const eng::Size sizes[] = {{768, 1024}, {1536, 2048}, {640, 1136}, {1024, 768}};
  for (eng::Size size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    _winSize = size;
    startEngine(size);
    _audio->clearEvents();
    openHost(5);
    const float s = std::min(size.width / 768, size.height / 1024);
    eng::Sprite* button = MenuLayer::XMenuSprite.get();
    ASSERT_NE(button, nullptr);
    const eng::Size pic = button->getContentSize();
    const eng::Vec2 corner(0.5f * pic.width * s + 10,
                           size.height - 0.5f * pic.height * s - 10 * size.height / 1024);
    EXPECT_NEAR(button->getPositionX(), corner.x, 0.01);
    EXPECT_NEAR(button->getPositionY(), corner.y, 0.01);
    EXPECT_FLOAT_EQ(button->getScale(), s);
    EXPECT_FALSE(MenuLayer::isUnfolded());

    ASSERT_TRUE(touchButton(MenuLayer::XMenuSprite));
    EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 1);
    EXPECT_FALSE(MenuLayer::XMenuSprite->isVisible());
    EXPECT_TRUE(MenuLayer::_XMenuSprite->isVisible());
    const float d = pic.height * s + 10 + 20 * size.height / 1024;
    const struct {
      const eng::WeakRef<eng::Sprite>* button;
      const char* picture;
      eng::Vec2 offset;
      bool visible;
    } column[] = {{&MenuLayer::homeMenuSprite, "anniu10.png", {pic.width * s + 10, 0}, true},
                  {&MenuLayer::soundMenuSprite, "anniu5.png", {0, -d}, true},
                  {&MenuLayer::refreshMenuSprite, "anniu7.png", {0, -2 * d}, true},
                  {&MenuLayer::photoMenuSprite, "anniu8.png", {0, -3 * d}, true},
                  {&MenuLayer::starMenuSprite, "anniu9.png", {0, -4 * d}, false}};
    for (const auto& entry : column) {
      SCOPED_TRACE(entry.picture);
      ASSERT_TRUE(*entry.button);
      EXPECT_EQ(pictureOf(entry.button->get()), entry.picture);
      EXPECT_EQ(entry.button->get()->getPosition(), corner);
      EXPECT_FLOAT_EQ(entry.button->get()->getScale(), size.width / 768);
      EXPECT_EQ(entry.button->get()->isVisible(), entry.visible);
    }
    stepSeconds(MenuLayer::UnfoldSeconds);
    for (const auto& entry : column) {
      SCOPED_TRACE(entry.picture);
      const eng::Vec2 at = entry.button->get()->getPosition();
      EXPECT_NEAR(at.x, corner.x + entry.offset.x, 0.01);
      EXPECT_NEAR(at.y, corner.y + entry.offset.y, 0.01);
    }
    // The flip of the open button ends at the small scale.
    EXPECT_NEAR(MenuLayer::_XMenuSprite->getScale(), s, 1e-4);

    eng::WeakRef<eng::Sprite> home = MenuLayer::homeMenuSprite;
    ASSERT_TRUE(touchButton(MenuLayer::_XMenuSprite));
    EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), 2);
    EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
    EXPECT_FALSE(MenuLayer::_XMenuSprite->isVisible());
    step(framesIn(MenuLayer::FoldSeconds) - 1);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->getParent(), menu());
    step();
    EXPECT_FALSE(MenuLayer::isUnfolded());
    for (const auto& entry : column) EXPECT_FALSE(*entry.button) << entry.picture;
    step();
    EXPECT_FALSE(home);
  }
}

TEST_F(MenuFoldTest, TapOnAToolWhileTheMenuIsOutFoldsItSilentlyAndTheToolStillActs) {
  GameScene* host = openHost(6);
  OneToolLevel* level = OneToolLevel::create();
  host->addChild(level);
  step();
  tap(centreOf(MenuLayer::XMenuSprite.get()));
  ASSERT_TRUE(MenuLayer::isUnfolded());
  stepSeconds(MenuLayer::UnfoldSeconds);
  const int clicks = countAudio("effect", "play buttonup.mp3");

  tap(centreOf(level->_tool.get()));
  EXPECT_EQ(level->uses, 1);
  EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
  EXPECT_FALSE(MenuLayer::_XMenuSprite->isVisible());
  EXPECT_EQ(countAudio("effect", "play buttonup.mp3"), clicks);
  stepSeconds(MenuLayer::FoldSeconds);
  EXPECT_FALSE(MenuLayer::isUnfolded());

  // Folded, the handed-on touch leaves the menu as it is and the tool acts again.
  tap(centreOf(level->_tool.get()));
  EXPECT_EQ(level->uses, 2);
  EXPECT_FALSE(MenuLayer::isUnfolded());
  EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
}

TEST_F(MenuFoldTest, TouchesElsewhereAreLeftToTheScreenFoldedOrUnfolded) {
  openHost(5);
  const eng::Vec2 middle(384, 512);
  EXPECT_FALSE(touchMenu(middle));
  unfold();
  EXPECT_FALSE(touchMenu(middle));
  EXPECT_TRUE(MenuLayer::isUnfolded());
  // The hidden fifth button cannot be hit where it stands.
  EXPECT_FALSE(touchMenu(MenuLayer::starMenuSprite->getPosition()));
  EXPECT_TRUE(MenuLayer::isUnfolded());
}

TEST_F(MenuFoldTest, MenuMakesRoomForABannerWithEveryCall) {
  const float off = -120.0f * 1024 / 1024;
  GameStatics::menuOffY = off;
  openHost(0);
  EXPECT_FLOAT_EQ(menu()->getPositionY(), off);
  // Moved away by anyone, the menu is put back by the next touch it is offered.
  menu()->setPositionY(0);
  touchMenu({384, 512});
  EXPECT_FLOAT_EQ(menu()->getPositionY(), off);
  GameStatics::menuOffY = 0;
}

TEST_F(MenuFoldTest, CornerButtonsByHouseAndTheirEndlessPulse) {
  struct Case {
    int house;
    bool back;
  };
  const Case cases[] = {{0, false}, {1, true}, {4, true}, {9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.house);
    openHost(c.house);
    ASSERT_EQ(static_cast<bool>(MenuLayer::backMenuSprite), c.back);
    // Only the dress-up level has the finishing button.
    EXPECT_FALSE(MenuLayer::_backMenuSprite);
    if (!c.back) continue;
    eng::Sprite* back = MenuLayer::backMenuSprite.get();
    const float s = GameOther::getWindowSmallScale();
    EXPECT_NEAR(back->getPositionX(), 768 - 0.5f * MenuLayer::XMenuSprite->getContentSize().width * s - 10, 0.01);
    EXPECT_FLOAT_EQ(back->getPositionY(), MenuLayer::XMenuSprite->getPositionY());
    EXPECT_TRUE(back->isVisible());
    // Two beats of 0.4 s and a 5 s rest, round after round.
    float largest = 0;
    for (int frame = 0; frame < framesIn(0.8); ++frame) {
      step();
      largest = std::max(largest, back->getScale());
    }
    EXPECT_GT(largest, 1.05f * s);
    stepSeconds(0.1);
    EXPECT_NEAR(back->getScale(), s, 1e-3);
    stepSeconds(5.0);
    EXPECT_GT(back->getScale(), s * 1.01f);
  }
}

}  // namespace

// A quick second tap must not reach a button that is only passing under the finger: the
// column takes taps once it has arrived, and none while it flies home.
TEST_F(MenuFoldTest, ButtonsTakeTapsOnlyOnceArrivedAndNoneWhileTheColumnFolds) {
  const int unfoldFrames = framesIn(MenuLayer::UnfoldSeconds);
  const int foldFrames = framesIn(MenuLayer::FoldSeconds);
  const struct {
    bool folding;
    int frames;
  } moments[] = {{false, 0}, {false, 1}, {false, 3}, {false, 8}, {false, unfoldFrames - 1},
                 {true, 0},  {true, 3},  {true, 6},  {true, 8},  {true, foldFrames - 1}};
  const eng::WeakRef<eng::Sprite>* column[] = {&MenuLayer::homeMenuSprite,
                                              &MenuLayer::soundMenuSprite,
                                              &MenuLayer::refreshMenuSprite,
                                              &MenuLayer::photoMenuSprite};
  for (const auto& moment : moments) {
    for (const auto* button : column) {
      SCOPED_TRACE(testing::Message() << (moment.folding ? "folding" : "unfolding") << " frame "
                                      << moment.frames << " button " << (button - column[0]));
      GameScene* host = openHost(5);
      ASSERT_TRUE(touchButton(MenuLayer::XMenuSprite));
      if (moment.folding) {
        stepSeconds(MenuLayer::UnfoldSeconds);
        ASSERT_TRUE(touchButton(MenuLayer::_XMenuSprite));
      }
      step(moment.frames);
      ASSERT_TRUE(*button);
      touchMenu(centreOf(button->get()));
      step();
      EXPECT_EQ(rootType(), "GameScene") << "home acted";
      EXPECT_EQ(GameScene::gameScene.get(), host) << "replay acted";
      EXPECT_TRUE(GameStatics::isSound) << "sound acted";
      EXPECT_EQ(childWithPicture("loading.png"), nullptr);
      EXPECT_EQ(host->getParent()->getChildrenCount(), 1u) << "the photo panel opened";
    }
  }
  // Arrived, the same tap works.
  openHost(5);
  unfold();
  touchButton(MenuLayer::soundMenuSprite);
  EXPECT_FALSE(GameStatics::isSound);
}

TEST_F(MenuFoldTest, TheMenuButtonOpensTheColumnAgainWhileTheOldOneFliesHome) {
  openHost(5);
  unfold();
  eng::WeakRef<eng::Sprite> oldHome = MenuLayer::homeMenuSprite;
  ASSERT_TRUE(touchButton(MenuLayer::_XMenuSprite));
  EXPECT_TRUE(MenuLayer::isFolding());
  step(3);
  // The folded menu button shows again at once; a tap on it opens a new column.
  ASSERT_TRUE(touchButton(MenuLayer::XMenuSprite));
  EXPECT_FALSE(MenuLayer::isFolding());
  EXPECT_TRUE(MenuLayer::_XMenuSprite->isVisible());
  ASSERT_TRUE(MenuLayer::homeMenuSprite);
  EXPECT_NE(MenuLayer::homeMenuSprite.get(), oldHome.get());
  stepSeconds(MenuLayer::UnfoldSeconds);
  // The old column is gone; the new one stands and works.
  EXPECT_FALSE(oldHome);
  EXPECT_TRUE(MenuLayer::isUnfolded());
  EXPECT_TRUE(MenuLayer::isColumnReady());
  touchButton(MenuLayer::soundMenuSprite);
  EXPECT_FALSE(GameStatics::isSound);
}
