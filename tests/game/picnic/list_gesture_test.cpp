// A finger on a strip of icons: which paths choose an icon, which scroll, which pull it out, and
// that every path lets the icon go again, as the picnic's food lists and the dress-up studio's
// wardrobe see them.
#include <string>
#include <vector>

#include "tests/game/picnic/list_fixture.h"

namespace picnictest {
namespace {

using eng::Vec2;

struct FingerPath {
  const char* name;
  bool vertical;
  bool drop;
  std::vector<Vec2> moves;  // from the touch-down point, one frame each
  bool cancel;              // the touch ends in a cancel instead of a release
  std::vector<std::string> expected;
  bool scrolls;  // the strip's content moved while the finger was down
  bool flings;   // and went on moving after the finger left
};

// Horizontal strips 600 x 150 at (84, 100), as the picnic's making panel shows them; vertical
// strips 200 x 600 at (500, 200), as the wardrobe does. The finger goes down on the first icon.
const FingerPath Paths[] = {
    {"picnic: a tap chooses", false, false, {}, false, {"click 0"}, false, false},
    {"picnic: a 4-point wobble is still a tap", false, false, {{2, 1}, {4, -2}}, false,
     {"click 0"}, false, false},
    {"picnic: a diagonal stroke scrolls and chooses nothing", false, false,
     {{15, 15}, {30, 30}, {45, 45}}, false, {}, true, true},
    {"picnic: a fast fling scrolls on after the finger leaves", false, false,
     {{-30, 0}, {-60, 0}, {-90, 0}, {-120, 0}}, false, {}, true, true},
    {"picnic: a slow drag stops with the finger", false, false,
     {{-8, 0}, {-10, 0}, {-12, 0}, {-14, 0}}, false, {}, true, false},
    {"picnic: a cancelled tap chooses nothing", false, false, {}, true, {}, false, false},
    {"wardrobe: a tap takes and chooses", true, true, {}, false, {"began 0", "click 0"}, false,
     false},
    {"wardrobe: a short sideways move stays in the strip", true, true, {{20, 0}}, false,
     {"began 0", "drop 0", "click 0"}, false, false},
    {"wardrobe: down the strip scrolls, asking each move", true, true, {{10, -60}, {10, -120}},
     false, {"began 0", "drop 0", "drop 0", "click 0"}, true, true},
    {"wardrobe: sideways past 50 pulls the icon out", true, true, {{30, 0}, {70, 5}, {120, 10}},
     false, {"began 0", "drop 0", "pull 0", "move 0", "move 0", "end 0"}, false, false},
    {"wardrobe: a cancelled pull lets go like a release", true, true, {{70, 0}}, true,
     {"began 0", "pull 0", "move 0", "end 0"}, false, false},
    {"wardrobe: a cancelled tap lets go like a release", true, true, {}, true,
     {"began 0", "click 0"}, false, false},
    {"strip across: 12 up within 30 sideways pulls", false, true, {{20, 12}}, false,
     {"began 0", "pull 0", "move 0", "end 0"}, false, false},
};

class ListGestureTest : public ListFixture {};

TEST_F(ListGestureTest, FingerPathsScrollOrChooseOrPull) {
  for (const FingerPath& p : Paths) {
    SCOPED_TRACE(p.name);
    client->events.clear();
    GameListIconMediator::setDressUpLevel(p.drop ? client : nullptr);
    GameListIconMediator::setPicnicLevel(p.drop ? nullptr : client);
    ListMediator* list = p.vertical ? strip(12, true, true, {200, 600}, {500, 200})
                                    : strip(12, false, p.drop, {600, 150}, {84, 100});
    eng::TableView* table = list->getTableView();
    // The middle of the first icon's cell: the top one of a vertical strip, the left one across.
    const Vec2 down = p.vertical ? Vec2(600, 740) : Vec2(164, 175);
    const Vec2 before = table->getContentOffset();

    touchDown(down);
    for (Vec2 m : p.moves) touchMove(down + m);
    const Vec2 last = down + (p.moves.empty() ? Vec2() : p.moves.back());
    const Vec2 moved = table->getContentOffset();
    if (p.cancel) {
      touchCancel(last);
    } else {
      touchUp(last);
    }
    const Vec2 released = table->getContentOffset();
    step(10);

    EXPECT_EQ(client->events, p.expected);
    EXPECT_EQ(!(moved == before), p.scrolls);
    EXPECT_EQ(table->getContentOffset().distance(released) > 1.0f, p.flings);
    EXPECT_TRUE(nothingHeld());
    list->removeFromParent();
    step(30);
  }
}

// The cell an icon sat in is handed to another icon while the strip scrolls; what the finger
// touched is still the icon it went down on.
TEST_F(ListGestureTest, ScrolledAwayIconIsStillTheOneChosen) {
  GameListIconMediator::setDressUpLevel(client);
  ListMediator* list = strip(12, true, true, {200, 300}, {500, 200});
  const Vec2 down(600, 450);
  touchDown(down);
  for (int i = 1; i <= 12; ++i) touchMove(down + Vec2(5, 40.0f * i));
  eng::TableViewCell* pressed = list->getTableView()->getPressedCell();
  ASSERT_NE(pressed, nullptr);
  ASSERT_NE(pressed->getIdx(), 0) << "the scroll should have recycled the first cell";
  touchUp(down + Vec2(5, 480));
  ASSERT_FALSE(client->events.empty());
  EXPECT_EQ(client->events.front(), "began 0");
  EXPECT_EQ(client->events.back(), "click 0");
  EXPECT_TRUE(nothingHeld());
}

// The level behind a strip hears the touches that land on it, so it knows where a finger went
// down; a finger off the strip reaches it too.
TEST_F(ListGestureTest, LevelBehindTheStripHearsItsTouches) {
  GameListIconMediator::setPicnicLevel(client);
  strip(6, false, false, {600, 150}, {84, 100});
  tap(Vec2(164, 175));
  tap(Vec2(400, 700));
  EXPECT_EQ(behind->downs, 2);
  EXPECT_EQ(client->events, std::vector<std::string>{"click 0"});
}

// A second finger cannot take a second icon while one is held.
TEST_F(ListGestureTest, SecondIconCannotBeTakenWhileOneIsHeld) {
  GameListIconMediator::setDressUpLevel(client);
  ListMediator* list = strip(6, true, true, {200, 600}, {500, 200});
  touchDown(Vec2(600, 740), 0);
  ASSERT_NE(GameOther::listTouchingNode.get(), nullptr);
  eng::Node* held = GameOther::listTouchingNode.get();
  touchDown(Vec2(600, 620), 1);
  touchUp(Vec2(600, 620), 1);
  EXPECT_EQ(GameOther::listTouchingNode.get(), held);
  touchUp(Vec2(600, 740), 0);
  EXPECT_EQ(client->events, (std::vector<std::string>{"began 0", "click 0"}));
  EXPECT_TRUE(nothingHeld());
  EXPECT_EQ(list->getItems()[0]->getPicture()->getLocalZOrder(), GameListIconMediator::RestoredZ);
}

}  // namespace
}  // namespace picnictest
