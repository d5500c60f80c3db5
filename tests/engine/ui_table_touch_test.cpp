// The table's touch rules: taps, scrolls and pulls in vertical and horizontal strips, with and
// without pull-out, driven through the director's input queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "tests/engine/ui_table_harness.h"

using namespace eng;

namespace enginetest {
namespace {

using Dir = ScrollView::Direction;

// One row of the gesture table. With no moves the touch lifts where it came down, which makes a
// tap. The event list is compared whole, so order and repeats count. `scrolls` speaks of the
// offset after the last move and before the release.
struct GestureCase {
  const char* name;
  Dir direction;
  bool drop;
  std::vector<Vec2> moves;  // relative to the touch-down point; the touch ends at the last
  std::vector<std::string> expected;  // "%" stands for the index of the cell under the finger
  bool scrolls;                       // whether the moves moved the content
};

// A vertical strip of 300x100 cells in a 300x400 view, a horizontal one of 100x120 cells in a
// 400x120 view; both start scrolled part way so that they can move either way.
constexpr Vec2 Origin{100, 100};
// The view spans x 100 to 400 and y 100 to 500. At offset -300 the cell edges fall on whole
// hundreds, so y 450 is the middle of the cell from 400 to 500, and a move of 300 sideways ends at
// x 550, outside the view.
constexpr Vec2 VerticalDown{250, 450};
// At offset -200 the content starts at x -100, so x 250 is the middle of the cell from 200 to 300,
// and y 160 is half the strip's height.
constexpr Vec2 HorizontalDown{250, 160};

// Rows with pull-out start with "began" and end with "touched" even after a scroll; without it
// there is no "began", and a scroll suppresses "touched". The rows that expect scrolling have two
// moves because the first one past the threshold only starts the scroll: in the third row 100 down
// followed by a pull leaves the offset unchanged.
const GestureCase Gestures[] = {
    {"vertical drop: tap",
     Dir::Vertical,
     true,
     {},
     {"began %", "highlight %", "unhighlight %", "touched %"},
     false},
    {"vertical drop: 40 sideways and 200 down scrolls, asking about a drop on each move",
     Dir::Vertical,
     true,
     {{40, -100}, {40, -200}},
     {"began %", "highlight %", "drop %", "unhighlight %", "drop %", "unhighlight %", "touched %"},
     true},
    {"vertical drop: 60 sideways after a scroll pulls the icon and stops scrolling",
     Dir::Vertical,
     true,
     {{40, -100}, {60, -100}, {80, -120}},
     {"began %", "highlight %", "drop %", "unhighlight %", "pull %", "pullMoved %", "pullMoved %",
      "pullEnd %", "unhighlight %", "touched %"},
     false},
    {"vertical drop: a straight sideways pull",
     Dir::Vertical,
     true,
     {{60, 0}},
     {"began %", "highlight %", "pull %", "pullMoved %", "pullEnd %", "unhighlight %", "touched %"},
     false},
    {"vertical drop: 50.9 sideways counts as 50, no pull",
     Dir::Vertical,
     true,
     {{50.9f, 0}},
     {"began %", "highlight %", "drop %", "unhighlight %", "touched %"},
     false},
    {"vertical drop: 51 sideways pulls",
     Dir::Vertical,
     true,
     {{-51, 0}},
     {"began %", "highlight %", "pull %", "pullMoved %", "pullEnd %", "unhighlight %", "touched %"},
     false},
    {"vertical drop: let go outside the table, still touched",
     Dir::Vertical,
     true,
     {{60, 0}, {300, 0}},
     {"began %", "highlight %", "pull %", "pullMoved %", "pullMoved %", "pullEnd %", "touched %"},
     false},
    {"horizontal drop: 12 up within 30 sideways pulls",
     Dir::Horizontal,
     true,
     {{30, 12}},
     {"began %", "highlight %", "pull %", "pullMoved %", "pullEnd %", "unhighlight %", "touched %"},
     false},
    {"horizontal drop: 12 down scrolls",
     Dir::Horizontal,
     true,
     {{30, -12}, {60, -12}},
     {"began %", "highlight %", "unhighlight %", "unhighlight %", "touched %"},
     true},
    {"horizontal drop: exactly 10 up is no pull",
     Dir::Horizontal,
     true,
     {{0, 10}},
     {"began %", "highlight %", "unhighlight %", "touched %"},
     false},
    {"horizontal drop: 50.5 sideways is too far for a pull",
     Dir::Horizontal,
     true,
     {{50.5f, 12}, {80.5f, 12}},
     {"began %", "highlight %", "unhighlight %", "unhighlight %", "touched %"},
     true},
    {"horizontal drop: 49.9 sideways and 11 up pulls",
     Dir::Horizontal,
     true,
     {{-49.9f, 11}},
     {"began %", "highlight %", "pull %", "pullMoved %", "pullEnd %", "unhighlight %", "touched %"},
     false},
    {"horizontal drop: once pulled, sideways moves do not scroll",
     Dir::Horizontal,
     true,
     {{0, 20}, {150, 20}},
     {"began %", "highlight %", "pull %", "pullMoved %", "pullMoved %", "pullEnd %",
      "unhighlight %", "touched %"},
     false},
    {"horizontal: tap",
     Dir::Horizontal,
     false,
     {},
     {"highlight %", "unhighlight %", "touched %"},
     false},
    {"horizontal: a scroll is no tap",
     Dir::Horizontal,
     false,
     {{30, -12}, {60, -12}},
     {"highlight %", "unhighlight %"},
     true},
    {"horizontal: 30 up neither pulls nor scrolls",
     Dir::Horizontal,
     false,
     {{0, 30}},
     {"highlight %", "unhighlight %", "touched %"},
     false},
    {"horizontal: a wobble under the scroll distance is a tap",
     Dir::Horizontal,
     false,
     {{6, 0}},
     {"highlight %", "unhighlight %", "touched %"},
     false},
    {"vertical: 60 sideways is no pull",
     Dir::Vertical,
     false,
     {{60, 0}},
     {"highlight %", "unhighlight %", "touched %"},
     false},
    {"vertical: a scroll is no tap",
     Dir::Vertical,
     false,
     {{0, -100}, {0, -200}},
     {"highlight %", "unhighlight %"},
     true},
};

// Each test builds a strip, steps a frame, finds the cell under the finger by geometry and
// compares what `rec` collected with the expected events.
class TableTouchTest : public EngineFixture {
 protected:
  // Ten cells make 1000 points of content in a 400-point view, so the offset can run from -600 to
  // 0. Starting at -300 or -200 leaves room on both sides, and no gesture is stopped by an end of
  // the strip.
  TableView* strip(Dir direction, bool drop) {
    if (direction == Dir::Vertical) {
      TableView* t = makeStrip(rec, scene(), Origin, {300, 400}, direction, {300, 100}, 10, drop);
      t->setContentOffset({0, -300});
      return t;
    }
    TableView* t = makeStrip(rec, scene(), Origin, {400, 120}, direction, {100, 120}, 10, drop);
    t->setContentOffset({-200, 0});
    return t;
  }

  // The index of the cell in use whose window rectangle holds `p`, found from geometry alone.
  static long cellUnder(const TableView* table, Vec2 p) {
    // Only cells in use are searched, so the tests step a frame after moving the offset and before
    // asking.
    for (const RefPtr<TableViewCell>& cell : table->getCellsInUse()) {
      // This is the cell's full rectangle, not cut to the view: a point outside the view can still
      // match, which the clipping test relies on.
      if (worldRect(cell.get()).containsPoint(p)) return cell->getIdx();
    }
    // Callers that need a cell assert on this, as expand() would otherwise write -1 into the
    // expected events.
    return -1;
  }

  // Fills in the first "%" of each entry, so "pull %" with index 3 becomes "pull 3"; an entry
  // without one is copied as it is. The loop takes copies because the patterns are shared
  // constants.
  static std::vector<std::string> expand(const std::vector<std::string>& pattern, long idx) {
    std::vector<std::string> out;
    for (std::string e : pattern) {
      if (auto at = e.find('%'); at != std::string::npos) e.replace(at, 1, std::to_string(idx));
      out.push_back(e);
    }
    return out;
  }

  // Handed to the strip as its recorder, so tests reset or clear this same object rather than swap
  // in another.
  TableRecorder rec;
};

TEST_F(TableTouchTest, GesturesEndAsTheirRulesSay) {
  for (const GestureCase& c : Gestures) {
    SCOPED_TRACE(c.name);
    // A fresh engine and an emptied recorder for each row keep one gesture's touch, offset and
    // events out of the next.
    startEngine(Director::DefaultWinSize);
    rec = TableRecorder();
    TableView* table = strip(c.direction, c.drop);
    step();
    Vec2 down = c.direction == Dir::Vertical ? VerticalDown : HorizontalDown;
    long idx = cellUnder(table, down);
    ASSERT_GE(idx, 0);
    // Drops whatever building the strip and the first frame reported, leaving the gesture's own
    // events.
    rec.events.clear();
    Vec2 before = table->getContentOffset();

    touchDown(down);
    for (Vec2 m : c.moves) touchMove(down + m);
    // Read before the release, so that any movement the release sets off is not taken for the
    // moves' scrolling.
    Vec2 moved = table->getContentOffset();
    Vec2 end = down + (c.moves.empty() ? Vec2() : c.moves.back());
    touchUp(end);

    EXPECT_EQ(rec.gestureEvents(), expand(c.expected, idx));
    EXPECT_EQ(!(moved == before), c.scrolls);
    EXPECT_FALSE(table->isPulling());
    // The last touch stays readable after the release and holds the point where the finger lifted.
    ASSERT_NE(table->getLastTouch(), nullptr);
    EXPECT_EQ(table->getLastTouch()->getLocation(), end);
  }
}

TEST_F(TableTouchTest, PressedCellAndTouchDownLocationAreKeptFromTheFirstHit) {
  TableView* table = strip(Dir::Horizontal, true);
  step();
  long idx = cellUnder(table, HorizontalDown);
  touchDown(HorizontalDown);
  ASSERT_NE(table->getPressedCell(), nullptr);
  EXPECT_EQ(table->getPressedCell()->getIdx(), idx);
  EXPECT_EQ(table->getTouchDownLocation(), HorizontalDown);
  // 20 up is past the 10 points a horizontal strip asks for, with no sideways travel, so this one
  // move pulls.
  touchMove(HorizontalDown + Vec2(0, 20));
  EXPECT_TRUE(table->isPulling());
  touchUp(HorizontalDown + Vec2(0, 20));
  EXPECT_FALSE(table->isPulling());
}

// A hidden strip, or one under a hidden parent, takes no touch and marks no icon as taken:
// the touch goes on to whatever lies behind it.
TEST_F(TableTouchTest, HiddenTableOrAncestorRefusesTheTouch) {
  for (bool hideParent : {false, true}) {
    SCOPED_TRACE(hideParent ? "hidden parent" : "hidden table");
    startEngine(Director::DefaultWinSize);
    rec = TableRecorder();
    // Added before the table's parent, so it lies behind the strip in scene order and is offered
    // the touch after it.
    Node* behind = add(Node::create());
    int behindTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The count is at least 1 once raised, so this both counts the touch and claims it.
    listener->onTouchBegan = [&behindTouches](Touch*, Event*) { return ++behindTouches > 0; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, behind);
    Node* parent = add(Node::create());
    TableView* table =
        makeStrip(rec, parent, Origin, {300, 400}, Dir::Vertical, {300, 100}, 10, true);
    // The strip gets a frame while still visible, so its cells are laid out and hiding is the only
    // reason left to refuse the touch.
    step();
    (hideParent ? parent : static_cast<Node*>(table))->setVisible(false);
    rec.events.clear();

    touchDown(VerticalDown);
    // On a visible strip 60 sideways would pull an icon, so an empty event list shows that the
    // whole gesture was ignored.
    touchMove(VerticalDown + Vec2(60, 0));
    touchUp(VerticalDown + Vec2(60, 0));

    EXPECT_TRUE(rec.gestureEvents().empty());
    EXPECT_EQ(table->getPressedCell(), nullptr);
    EXPECT_EQ(table->getTouchCount(), 0u);
    EXPECT_EQ(behindTouches, 1);
  }
}

// A cell scrolled half out of the view is hit only where it shows.
TEST_F(TableTouchTest, ClippedPartOfACellIsNotTouchable) {
  TableView* table = strip(Dir::Horizontal, true);
  table->setContentOffset({-250, 0});
  step();
  // At offset -250 the content starts at x -150, so one cell spans 450 to 550 while the view ends
  // at 500; x 520 is on its hidden part.
  Vec2 hidden(520, 160);  // right of the 400-wide view, over the cell cut by its edge
  // Proves that a cell does lie under the point, so the silence below comes from the clipping and
  // not from a miss.
  ASSERT_GE(cellUnder(table, hidden), 0);
  rec.events.clear();
  touchDown(hidden);
  touchUp(hidden);
  EXPECT_TRUE(rec.gestureEvents().empty());
  EXPECT_EQ(table->getPressedCell(), nullptr);
}

// Letting go of a pulled icon does not throw the strip with the scroll that came before.
TEST_F(TableTouchTest, ReleasingAPulledIconLeavesTheStripWhereItStopped) {
  TableView* table = strip(Dir::Vertical, true);
  step();
  touchDown(VerticalDown);
  // Starts the scroll; the next move is the one that shifts the content, and the assertion below
  // makes sure it did.
  touchMove(VerticalDown + Vec2(10, -20));
  touchMove(VerticalDown + Vec2(10, -60));
  Vec2 scrolled = table->getContentOffset();
  ASSERT_NE(scrolled, Vec2(0, -300));
  // 70 sideways exceeds the 50-point limit and turns the scroll into a pull.
  touchMove(VerticalDown + Vec2(70, -60));
  ASSERT_TRUE(table->isPulling());
  touchUp(VerticalDown + Vec2(70, -60));
  // Sixty frames give any leftover scroll speed time to show in the offset.
  step(60);
  EXPECT_EQ(table->getContentOffset(), scrolled);
}

// The second touch moves only 20 sideways, too little for a pull, so a "pull" or "pullMoved" among
// its events would be state left from the cancelled one. The index still fits because a sideways
// pull does not scroll the strip.
TEST_F(TableTouchTest, CancelledPullDoesNotCarryIntoTheNextTouch) {
  TableView* table = strip(Dir::Vertical, true);
  step();
  long idx = cellUnder(table, VerticalDown);
  touchDown(VerticalDown);
  touchMove(VerticalDown + Vec2(60, 0));
  touchCancel(VerticalDown + Vec2(60, 0));
  EXPECT_FALSE(table->isPulling());
  EXPECT_EQ(table->getTouchCount(), 0u);

  rec.events.clear();
  touchDown(VerticalDown);
  touchMove(VerticalDown + Vec2(20, 0));
  touchUp(VerticalDown + Vec2(20, 0));
  EXPECT_EQ(rec.gestureEvents(),
            expand({"began %", "highlight %", "drop %", "unhighlight %", "touched %"}, idx));
}

// A second finger neither takes another icon nor steals the first finger's pull.
TEST_F(TableTouchTest, SecondFingerLeavesThePullWithTheFirst) {
  TableView* table = strip(Dir::Vertical, true);
  step();
  long first = cellUnder(table, VerticalDown);
  // 150 lower is more than one cell height away, so the second finger is on another cell.
  Vec2 other = VerticalDown + Vec2(0, -150);
  ASSERT_NE(cellUnder(table, other), first);
  touchDown(VerticalDown, 0);
  touchMove(VerticalDown + Vec2(60, 0), 0);
  // The first finger's pull has already begun; only what happens with both fingers down is
  // compared.
  rec.events.clear();

  touchDown(other, 1);
  // 80 sideways would be a pull for a lone finger. The single "pullMoved" expected below belongs
  // to the first finger's move to 90.
  touchMove(other + Vec2(80, 0), 1);
  touchMove(VerticalDown + Vec2(90, 0), 0);
  touchUp(other + Vec2(80, 0), 1);
  touchUp(VerticalDown + Vec2(90, 0), 0);

  ASSERT_NE(table->getPressedCell(), nullptr);
  EXPECT_EQ(table->getPressedCell()->getIdx(), first);
  EXPECT_EQ(
      rec.gestureEvents(),
      expand({"unhighlight %", "pullMoved %", "pullEnd %", "unhighlight %", "touched %"}, first));
}

TEST_F(TableTouchTest, TableRemovedInsideItsTapCallbackStaysSafe) {
  struct Remover : TableRecorder {
    void tableCellTouched(TableView* table, TableViewCell* c) override {
      // Recorded before the removal, so the event is kept even though the table goes away inside
      // this callback.
      TableRecorder::tableCellTouched(table, c);
      table->removeFromParent();
    }
  } remover;
  TableView* table =
      makeStrip(remover, scene(), Origin, {300, 400}, Dir::Vertical, {300, 100}, 10, true);
  // A weak reference does not keep the table alive, so it can show that removal really freed it.
  WeakRef<TableView> weak(table);
  step();
  tap(VerticalDown);
  step();
  EXPECT_EQ(weak.get(), nullptr);
  // `rfind` with position 0 tests for a prefix. Being the last event, "touched" also shows that
  // nothing was reported after the removal.
  EXPECT_EQ(remover.gestureEvents().back().rfind("touched", 0), 0u);
}

}  // namespace
}  // namespace enginetest
