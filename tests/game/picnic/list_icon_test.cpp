// How an icon is built and how much room its cell gets.
#include "game/core/GameData.h"
#include "tests/game/picnic/list_fixture.h"

namespace picnictest {
namespace {

class ListIconTest : public ListFixture {};

// Along the strip a cell is as long as its icon, but not under 100: an 80-point icon gets 100 and
// a 160-point one keeps 160. In the vertical case the cell takes the strip's width of 200, not the
// icon's 160.
TEST_F(ListIconTest, CellsAreAtLeastAHundredPointsAlongTheStrip) {
  struct Case {
    bool vertical;
    float iconWidth;
    eng::Size cell;
  } cases[] = {
      {false, 80, {100, 150}},  // raised to 100
      {false, 160, {160, 150}},
      {true, 160, {200, 150}},  // 120 + 30 high
  };
  for (const Case& c : cases) {
    ListMediator* list = strip(3, c.vertical, false, c.vertical ? eng::Size(200, 600)
                                                                : eng::Size(600, 150),
                               {50, 50}, c.iconWidth);
    // The size the list reports and the size the table's cell really has are checked separately,
    // as either could be wrong alone.
    EXPECT_EQ(list->getIconSize(1), c.cell);
    eng::TableViewCell* cell = list->getTableView()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getContentSize(), c.cell);
    // The icon sits in the middle of its cell.
    EXPECT_EQ(list->getItems()[1]->getPosition(), eng::Vec2(c.cell.width / 2, c.cell.height / 2));
    // Each round uses the same origin, so the old strip has to go before the next is built.
    list->removeFromParent();
  }
}

TEST_F(ListIconTest, RewardBadgeKeepsTheIconSizeAndIsRecorded) {
  // GameData is a singleton, so badges left by another test would spoil the count below.
  GameData::getInstance()->_dressUpBadges.clear();
  eng::Sprite* source = eng::Sprite::create("getfree.png");
  source->setName("yifu3_dressup.png");
  source->setTextureRect(eng::Rect(0, 0, 200, 100));
  GameListIconMediator* plain = GameListIconMediator::initSprite(2, source, "", "", "");
  GameListIconMediator* locked =
      GameListIconMediator::initSprite(2, source, ListIconMediator::RewardBadge, "", "");
  GameListIconMediator* marked = GameListIconMediator::initSprite(2, source, "dui.png", "", "");

  // From a 200 x 100 picture the plain icon becomes 200 x 130, the height being 100 + 30. With a
  // badge the picture counts for 100 across, which is all the reward icon gets.
  EXPECT_EQ(plain->getContentSize(), eng::Size(200, 130));
  EXPECT_EQ(locked->getContentSize(), eng::Size(100, 130));
  EXPECT_NE(locked->getChildByTag(ListIconMediator::RewardBadgeTag), nullptr);
  EXPECT_EQ(locked->getChildByTag(ListIconMediator::BadgeTag), nullptr);
  // One entry after three icons: neither the plain icon nor the one with "dui.png" was recorded.
  ASSERT_EQ(GameData::getInstance()->_dressUpBadges.size(), 1u);
  EXPECT_EQ(GameData::getInstance()->_dressUpBadges[0].get(),
            locked->getChildByTag(ListIconMediator::RewardBadgeTag));
  // Any other badge widens the icon by the badge and a margin.
  eng::Node* badge = marked->getChildByTag(ListIconMediator::BadgeTag);
  ASSERT_NE(badge, nullptr);
  // With a badge 40 wide, for example, this would be 100 + 80 + 40 = 220.
  EXPECT_EQ(marked->getContentSize().width, 100 + 80 + badge->getContentSize().width);
  EXPECT_EQ(marked->getFileName(), "yifu3_dressup.png");
  // The entries refer to this test's badges and must not be left to later tests.
  GameData::getInstance()->_dressUpBadges.clear();
}

TEST_F(ListIconTest, TickIsAddedOnceAndRemoved) {
  eng::Sprite* source = eng::Sprite::create("getfree.png");
  GameListIconMediator* icon = GameListIconMediator::initSprite(0, source, "", "", "");
  icon->addClickIcon();
  icon->addClickIcon();
  int ticks = 0;
  // All children are counted because getChildByTag returns a single match and would hide a second
  // tick.
  for (eng::Node* child : icon->getChildren()) ticks += child->getTag() == ListIconMediator::TickTag;
  EXPECT_EQ(ticks, 1);
  icon->noClickIcon();
  EXPECT_EQ(icon->getChildByTag(ListIconMediator::TickTag), nullptr);
}

}  // namespace
}  // namespace picnictest

namespace picnictest {
namespace {

// However far the strip scrolls, every cell shows its own icon and only that one.
TEST_F(ListIconTest, RecycledCellsShowOnlyTheirOwnIcon) {
  // Twelve icons of 120 make 1440 points in a 300-point window, so the far end lies at 300 - 1440
  // = -1140.
  ListMediator* list = strip(12, false, false, {300, 150}, {50, 50}, 120);
  eng::TableView* view = list->getTableView();
  // The strip goes to the end and back, so cells are reused in both directions. At -500 the window
  // covers points 500 to 800, which are icons 4 to 6.
  for (float x : {-500.0f, -1140.0f, -300.0f, 0.0f}) {
    view->setContentOffset({x, 0});
    step();
    for (const eng::RefPtr<eng::TableViewCell>& cell : view->getCellsInUse()) {
      // A second child would be an icon left from the cell's earlier use. This is an ASSERT
      // because front() on an empty list is undefined.
      ASSERT_EQ(cell->getChildrenCount(), 1u) << "cell " << cell->getIdx();
      EXPECT_EQ(cell->getChildren().front(), list->getItems()[cell->getIdx()].get());
    }
  }
}

}  // namespace
}  // namespace picnictest
