// The menu on the dress-up level: the way back opens only after the finishing button, and the
// category buttons make room while the column is out.
#include <cmath>

#include "game/core/MenuDressUpHooks.h"
#include "game/framework/GameDropMediator.h"
#include "tests/game/menu_fixture.h"

namespace {

using menutest::MenuFixture;

// Just what the menu asks of the dress-up level.
class DressUpStandIn : public GameDropMediator, public MenuDressUpHooks {
 public:
  static DressUpStandIn* create() {
    auto* level = new DressUpStandIn();
    level->init();
    level->autorelease();
    return level;
  }
  bool init() override {
    if (!GameDropMediator::init()) return false;
    auto* layout = eng::Node::create();
    // Each button and, beside it with the same tag, its highlighted form.
    for (int tag = 1; tag <= 3; ++tag) {
      auto* category = eng::Sprite::create("anniu9.png");
      category->setName("dressbutton");
      category->setTag(tag);
      category->setPosition(52, 200.0f * float(tag));
      layout->addChild(category);
      auto* click = eng::Sprite::create("anniu4.png");
      click->setName("dressbutton_click");
      click->setTag(tag);
      click->setPosition(52, 200.0f * float(tag));
      click->setVisible(false);
      layout->addChild(click);
    }
    addChild(layout);
    _layout = layout;
    auto* girl = eng::Sprite::create("anniu10.png");
    addChild(girl);
    _girl = girl;
    return true;
  }
  bool isDressUpFinished() const override { return finished; }
  void setDressUpFinished() override { finished = true; }
  bool jiaziMoveOut(eng::Touch* touch) override {
    ++clipMoves;
    clipTouches += touch != nullptr;
    return false;
  }
  eng::Node* getCategoryLayout() const override { return _layout.get(); }
  eng::Node* getDressUpGirl() const override { return _girl.get(); }

  bool finished = false;
  int clipMoves = 0;
  int clipTouches = 0;
  eng::WeakRef<eng::Node> _layout;
  eng::WeakRef<eng::Node> _girl;
};

class MenuDressUpTest : public MenuFixture {
 protected:
  // The dress-up house with the stand-in level in place before the menu is built, as the
  // host builds its content before its menu.
  DressUpStandIn* openDressUp() {
    GameScene* host = openHost(10);
    DressUpStandIn* level = DressUpStandIn::create();
    host->addChild(level);
    MenuLayer::setDressUpLevel(level);
    host->getChildByTag(GameScene::MenuTag)->removeFromParent();
    host->createMenuLayer(host->getMenuFirstFlag(), host->getMenuSecondFlag());
    step();
    return level;
  }
  static std::vector<eng::Node*> categories(DressUpStandIn* level, const char* name = "dressbutton") {
    std::vector<eng::Node*> found;
    for (eng::Node* child : level->getCategoryLayout()->getChildren()) {
      if (child->getName() == name) found.push_back(child);
    }
    return found;
  }
};

TEST_F(MenuDressUpTest, BackButtonStaysHiddenUntilTheFinishingButtonIsPressed) {
  DressUpStandIn* level = openDressUp();
  ASSERT_TRUE(MenuLayer::backMenuSprite);
  ASSERT_TRUE(MenuLayer::_backMenuSprite);
  EXPECT_FALSE(MenuLayer::backMenuSprite->isVisible());
  EXPECT_TRUE(MenuLayer::_backMenuSprite->isVisible());
  // Hidden, the back button cannot be hit where it stands.
  _housesBuilt.clear();
  EXPECT_TRUE(touchButton(MenuLayer::_backMenuSprite));
  EXPECT_TRUE(level->finished);
  EXPECT_EQ(level->clipMoves, 1);
  EXPECT_EQ(level->clipTouches, 1) << "the panels hear the touch that finished";
  EXPECT_TRUE(MenuLayer::backMenuSprite->isVisible());
  EXPECT_FALSE(MenuLayer::_backMenuSprite->isVisible());
  for (eng::Node* category : categories(level)) EXPECT_FLOAT_EQ(category->getPositionX(), -152);
  for (eng::Node* click : categories(level, "dressbutton_click")) EXPECT_FLOAT_EQ(click->getPositionX(), -152);
  stepSeconds(1.5);
  EXPECT_TRUE(_housesBuilt.empty());

  ASSERT_TRUE(touchButton(MenuLayer::backMenuSprite));
  stepSeconds(1.0);
  EXPECT_EQ(_housesBuilt, std::vector<int>{0});
}

TEST_F(MenuDressUpTest, CategoriesLeaveWhileTheColumnIsOutAndComeBackInTurnWhenItFolds) {
  DressUpStandIn* level = openDressUp();
  unfold();
  for (eng::Node* category : categories(level)) {
    EXPECT_FLOAT_EQ(category->getPositionX(), -category->getContentSize().width);
  }
  for (eng::Node* click : categories(level, "dressbutton_click")) EXPECT_TRUE(click->isVisible());
  // A touch the level used folds the menu and brings the categories back, tag 1 first; the
  // highlighted forms beside the buttons toggle back.
  EXPECT_TRUE(touchMenu({384, 512}, true));
  for (eng::Node* click : categories(level, "dressbutton_click")) EXPECT_FALSE(click->isVisible());
  stepSeconds(0.6);
  const auto back = categories(level);
  EXPECT_FLOAT_EQ(back[0]->getPositionX(), 52);
  // The others are still under way (the ease overshoots before it settles).
  EXPECT_GT(std::abs(back[1]->getPositionX() - 52), 1);
  EXPECT_GT(std::abs(back[2]->getPositionX() - 52), 1);
  stepSeconds(1.2);
  for (eng::Node* category : back) EXPECT_FLOAT_EQ(category->getPositionX(), 52);
  EXPECT_EQ(level->clipMoves, 0);
}

TEST_F(MenuDressUpTest, ATouchTheLevelPassesOnWhileFoldedTakesItsPanelsOutWithThatTouch) {
  DressUpStandIn* level = openDressUp();
  EXPECT_FALSE(touchMenu({384, 512}, true));
  EXPECT_EQ(level->clipMoves, 1);
  EXPECT_EQ(level->clipTouches, 1);
  // A touch the level did not pass on is the menu's own business.
  EXPECT_FALSE(touchMenu({384, 512}, false));
  EXPECT_EQ(level->clipMoves, 1);
}

TEST_F(MenuDressUpTest, ReplayOfAFinishedGirlPutsHerBackWithoutALevelSwitch) {
  DressUpStandIn* level = openDressUp();
  level->finished = true;
  level->getDressUpGirl()->setPosition(100, 100);
  level->getDressUpGirl()->setScale(2);
  unfold();
  _housesBuilt.clear();
  ASSERT_TRUE(touchButton(MenuLayer::refreshMenuSprite));
  EXPECT_EQ(level->getDressUpGirl()->getPosition(), eng::Vec2(381, 412));
  EXPECT_FLOAT_EQ(level->getDressUpGirl()->getScale(), 1);
  EXPECT_EQ(childWithPicture("loading.png"), nullptr);
  stepSeconds(1.2);
  EXPECT_TRUE(_housesBuilt.empty());
  EXPECT_FALSE(MenuLayer::isUnfolded());
}

}  // namespace
