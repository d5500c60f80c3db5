// The table's cells: which are in view, where they sit, how they are recycled and reused,
// and tables with nothing (or nonsense) to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Director.h"
#include "tests/engine/ui_table_harness.h"

using namespace eng;

namespace enginetest {
namespace {

using Dir = ScrollView::Direction;

// Checks that a table keeps exactly the cells its view needs, in the right places, while it
// scrolls, turns, reloads or has nothing to show. A TableRecorder acts as data source and
// delegate: the tests set its sizes, and the table asks it for cells and reports recycling to it.
// makeStrip builds a table that fills from the top and loads it, while a few tests create the
// table by hand to control its order or direction. expectCellsCoverTheView compares the cells in
// use with positions worked out from the table's own offsets.
class TableCellsTest : public EngineFixture {
 protected:
  // Every cell overlapping the view is in use, and every cell in use touches the view.
  void expectCellsCoverTheView(const TableView* table, long count) const {
    // Works in window points and takes cell sizes unscaled from rec, so it suits tables that are
    // not scaled. rec.sizes must hold at least `count` entries.
    Rect view = table->getViewRect();
    std::set<long> used;
    for (const RefPtr<TableViewCell>& cell : table->getCellsInUse()) {
      used.insert(cell->getIdx());
      // Checks one direction only, that no cell is kept outside the view. The loop below checks
      // the other, that no visible index is missing.
      EXPECT_TRUE(worldRect(cell.get()).intersectsRect(view)) << "cell " << cell->getIdx();
    }
    for (long i = 0; i < count; ++i) {
      Vec2 at = table->getContainer()->convertToWorldSpace(table->offsetFromIndex(i));
      Rect r(at, rec.sizes[std::size_t(i)]);
      // A sliver thinner than a hundredth of a point is float drift at a cell's edge, not a view.
      constexpr float Sliver = 0.01f;
      bool overlaps =
          r.getMaxX() > view.getMinX() + Sliver && r.getMinX() < view.getMaxX() - Sliver &&
          r.getMaxY() > view.getMinY() + Sliver && r.getMinY() < view.getMaxY() - Sliver;
      if (overlaps) {
        EXPECT_TRUE(used.count(i))
            << "cell " << i << " missing at offset " << table->getContentOffset().x << ","
            << table->getContentOffset().y;
      }
    }
  }

  TableRecorder rec;
};

TEST_F(TableCellsTest, CellsInViewAreFilledAsTheStripScrolls) {
  struct Case {
    Dir direction;
    Size view, cell;
  } cases[] = {
      {Dir::Vertical, {300, 400}, {300, 100}},
      {Dir::Vertical, {300, 400}, {300, 130}},
      {Dir::Horizontal, {400, 120}, {100, 120}},
      {Dir::Horizontal, {400, 120}, {170, 120}},
  };
  for (const Case& c : cases) {
    startEngine(Director::DefaultWinSize);
    // Resets cellsCreated as well, so the limit at the end of each case counts that case's cells
    // alone.
    rec = TableRecorder();
    TableView* t = makeStrip(rec, scene(), {100, 100}, c.view, c.direction, c.cell, 40, false);
    Vec2 lo = t->minContainerOffset();
    for (int k = 0; k <= 20; ++k) {
      float f = float(k) / 20.0f;
      // Both directions go from the first cell to the last. A vertical strip filled from the top
      // starts at its minimum, -3600 for 40 cells of 100, and ends at 0. A horizontal one starts
      // at 0 and ends at its minimum.
      t->setContentOffset(c.direction == Dir::Vertical ? Vec2(0, lo.y * (1 - f))
                                                       : Vec2(lo.x * f, 0));
      expectCellsCoverTheView(t, 40);
    }
    // Scrolling the whole strip makes only about a view's worth of cells.
    float along =
        c.direction == Dir::Vertical ? c.view.height / c.cell.height : c.view.width / c.cell.width;
    // The recorder makes a cell only when dequeueCell returns none, so this count shows whether
    // cells are reused. With 130-point cells the view holds 3 whole ones and up to 6 may be made,
    // not 40.
    EXPECT_LE(rec.cellsCreated, int(along) + 3);
  }
}

TEST_F(TableCellsTest, TopDownStartsWithTheFirstCellAtTheTop) {
  TableView* t =
      makeStrip(rec, scene(), {100, 100}, {300, 400}, Dir::Vertical, {300, 100}, 10, false);
  EXPECT_EQ(t->getContentOffset(), t->minContainerOffset());
  TableViewCell* first = t->cellAtIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(worldRect(first).getMaxY(), t->getViewRect().getMaxY());
  // Four cells of 100 points fill the 400-point view. The lower edge of each has to meet the upper
  // edge of the next.
  for (long i = 0; i + 1 < 4; ++i) {
    ASSERT_NE(t->cellAtIndex(i + 1), nullptr);
    EXPECT_EQ(worldRect(t->cellAtIndex(i)).getMinY(), worldRect(t->cellAtIndex(i + 1)).getMaxY());
  }
}

TEST_F(TableCellsTest, BottomUpStartsWithTheFirstCellAtTheBottomOfTheContent) {
  rec.sizes.assign(10, Size(300, 100));
  TableView* t = TableView::create(&rec, {300, 400});
  t->setDelegate(&rec);
  add(t);
  t->reloadData();
  EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 0));
  EXPECT_EQ(t->offsetFromIndex(3), Vec2(0, 300));
  // Takes effect without another reloadData. Offsets name a cell's lower left corner, so in 1000
  // points of content cell 0 moves from 0 to 900, and a point at y = 950 now belongs to it.
  t->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
  EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 900));
  EXPECT_EQ(t->indexFromOffset({10, 950}), 0);
  EXPECT_EQ(t->indexFromOffset({10, 50}), 9);
}

// A strip is made vertical and turned horizontal before it is filled from the top.
TEST_F(TableCellsTest, TurningTheStripLaysItsCellsOutAgain) {
  rec.sizes.assign(10, Size(100, 120));
  TableView* t = TableView::create(&rec, {400, 120});
  t->setDelegate(&rec);
  add(t);
  // Cells must already be in use before the turn, or the position checks below would have nothing
  // to look at.
  ASSERT_FALSE(t->getCellsInUse().empty());
  t->setDirection(ScrollView::Direction::Horizontal);
  EXPECT_EQ(t->getContainerSize(), Size(1000, 120));
  EXPECT_EQ(t->getContentOffset(), Vec2());
  for (const RefPtr<TableViewCell>& cell : t->getCellsInUse()) {
    EXPECT_EQ(cell->getPosition(), Vec2(100.0f * float(cell->getIdx()), 0));
  }
  expectCellsCoverTheView(t, 10);
}

TEST_F(TableCellsTest, CellsOfDifferentSizesSitEndToEnd) {
  rec.sizes = {{100, 120}, {40, 120}, {250, 120}, {100, 120}};
  TableView* t = makeStrip(rec, scene(), {0, 0}, {400, 120}, Dir::Horizontal, {0, 0}, 0, false);
  // makeStrip was given a count of 0 and has emptied rec.sizes, so the mixed sizes are set here
  // and reach the table through reloadData.
  rec.sizes = {{100, 120}, {40, 120}, {250, 120}, {100, 120}};
  t->reloadData();
  float x = 0;
  for (long i = 0; i < 4; ++i) {
    EXPECT_EQ(t->offsetFromIndex(i), Vec2(x, 0));
    // Asks one point inside the cell's left edge, which leaves no doubt about the owner of a
    // shared edge. The cells start at 0, 100, 140 and 390, and the content ends at 490.
    EXPECT_EQ(t->indexFromOffset({x + 1, 60}), i);
    x += rec.sizes[std::size_t(i)].width;
  }
  EXPECT_EQ(t->getContainerSize(), Size(x, 120));
}

TEST_F(TableCellsTest, CellsLeavingTheViewAreRecycledAndReused) {
  TableView* t =
      makeStrip(rec, scene(), {100, 100}, {400, 120}, Dir::Horizontal, {100, 120}, 30, false);
  int created = rec.cellsCreated;
  std::set<TableViewCell*> before;
  // Remembers the cell objects by address, to show later that the cells in use are these same ones
  // under new indices.
  for (const RefPtr<TableViewCell>& c : t->getCellsInUse()) before.insert(c.get());
  rec.events.clear();

  // Jumps ten cells at once, so the view spans content from 1000 to 1400 and none of the first
  // cells stays visible.
  t->setContentOffset({-1000, 0});
  std::set<std::string> recycled(rec.events.begin(), rec.events.end());
  // The recorder reads the index during the notification, so a cell must still carry its old index
  // when the delegate hears that it is recycled.
  for (long i = 0; i < 4; ++i) EXPECT_TRUE(recycled.count("recycle " + std::to_string(i))) << i;
  EXPECT_EQ(rec.cellsCreated, created);
  for (const RefPtr<TableViewCell>& c : t->getCellsInUse()) {
    EXPECT_TRUE(before.count(c.get()));
    // Index 9 ends at exactly 1000, the left edge of the view, so a cell that only touches the
    // edge is accepted.
    EXPECT_GE(c->getIdx(), 9);
    EXPECT_EQ(c->getParent(), t->getContainer());
  }
  expectCellsCoverTheView(t, 30);
}

TEST_F(TableCellsTest, ReloadRecyclesEveryCellAndShowsTheStart) {
  TableView* t =
      makeStrip(rec, scene(), {100, 100}, {300, 400}, Dir::Vertical, {300, 100}, 10, false);
  // Scrolls away from the start, which is at -600, so that the return to it after the reload can
  // be seen.
  t->setContentOffset({0, -200});
  std::size_t inUse = t->getCellsInUse().size();
  rec.events.clear();
  rec.sizes.assign(3, Size(300, 100));
  t->reloadData();
  // Counts events that begin with "recycle". The number must match the cells in use before the
  // reload: one notification for each, none twice.
  EXPECT_EQ(std::count_if(rec.events.begin(), rec.events.end(),
                          [](const std::string& e) { return e.rfind("recycle", 0) == 0; }),
            long(inUse));
  EXPECT_EQ(t->getCellsInUse().size(), 3u);
  // Three cells make 300 points in a 400-point view, so the minimum is +100. That lifts the short
  // content until its first cell meets the top edge.
  EXPECT_EQ(t->getContentOffset(), t->minContainerOffset());
  EXPECT_EQ(worldRect(t->cellAtIndex(0)).getMaxY(), t->getViewRect().getMaxY());
}

TEST_F(TableCellsTest, UpdateCellAtIndexAsksForThatCellAgain) {
  TableView* t =
      makeStrip(rec, scene(), {100, 100}, {300, 400}, Dir::Vertical, {300, 100}, 10, false);
  TableViewCell* old = t->cellAtIndex(2);
  ASSERT_NE(old, nullptr);
  rec.events.clear();
  t->updateCellAtIndex(2);
  // Only the cell asked for is given back, and its neighbours stay in use without a notification.
  EXPECT_EQ(rec.events, std::vector<std::string>{"recycle 2"});
  ASSERT_NE(t->cellAtIndex(2), nullptr);
  EXPECT_EQ(t->cellAtIndex(2)->getPosition(), t->offsetFromIndex(2));
  std::size_t used = t->getCellsInUse().size();
  // Indices below 0 and from the count of 10 upwards are ignored and neither add nor drop a cell.
  for (long bad : {-1L, 10L, 99L}) t->updateCellAtIndex(bad);
  EXPECT_EQ(t->getCellsInUse().size(), used);
}

TEST_F(TableCellsTest, EmptyOrNonsenseDataShowsNothingAndNeverBreaks) {
  struct Case {
    const char* name;
    long count;
    Size cell;
  } cases[] = {
      {"no cells", 0, {300, 100}},
      {"negative count", -5, {300, 100}},
      {"negative cell size", 5, {-300, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startEngine(Director::DefaultWinSize);
    rec = TableRecorder();
    rec.sizes.assign(5, c.cell);
    // Replaces the count the source reports while rec.sizes keeps its five entries, so the
    // reported count and the stored sizes disagree on purpose.
    rec.countOverride = c.count;
    TableView* t = TableView::create(&rec, {300, 400});
    t->setDelegate(&rec);
    t->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    t->setDropEnabled(true);
    t->setPosition(100, 100);
    add(t);
    t->reloadData();
    t->setContentOffset({0, -50});
    tap({250, 300});
    touchDown({250, 300});
    touchMove({320, 200});
    touchUp({320, 200});
    // Gives any bounce or glide from the offset and the drag above time to end before the final
    // offset is read.
    step(60);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rec.gestureEvents().empty()) << rec.gestureEvents().front();
    EXPECT_EQ(t->getContainerSize().height, 0);
    // Empty content has a minimum of 400 - 0, and the table settles there whatever offset was
    // asked for or dragged to.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 400));
  }
}

TEST_F(TableCellsTest, DelegateThatIsGoneIsNoLongerCalled) {
  struct NodeDelegate : Node, TableViewDelegate {
    static NodeDelegate* create() {
      auto* n = new NodeDelegate();
      n->autorelease();
      return n;
    }
  };
  TableView* t =
      makeStrip(rec, scene(), {100, 100}, {300, 400}, Dir::Vertical, {300, 100}, 10, false);
  NodeDelegate* d = add(NodeDelegate::create());
  // Takes the place of the recorder as delegate, while the recorder goes on supplying the cells.
  t->setDelegate(d);
  EXPECT_EQ(t->getDelegate(), d);
  d->removeFromParent();
  // After the removal one frame has to pass before the table is expected to report no delegate.
  // The tap and the scroll below then take the paths that would call it.
  step();
  EXPECT_EQ(t->getDelegate(), nullptr);
  tap({250, 450});
  t->setContentOffset({0, -300});
  EXPECT_FALSE(t->getCellsInUse().empty());
}

// A level scrolls its background with the aisle: it hears of every scroll, and it reads the
// offsets it clamps against.
TEST_F(TableCellsTest, AisleStripTellsItsUserOfEveryScroll) {
  rec.sizes = {Size(2800, 1024)};
  TableView* t =
      makeStrip(rec, scene(), {0, 0}, {768, 1024}, Dir::Horizontal, {2800, 1024}, 1, false);
  EXPECT_EQ(t->minContainerOffset(), Vec2(768 - 2800, 0));
  // Building the strip may already have caused queries and scrolls, so only the growth from here
  // on is compared.
  int queries = rec.countQueries;
  int scrolls = rec.scrolls;
  touchDown({600, 500});
  for (int i = 1; i <= 10; ++i) touchMove({600.0f - 30 * i, 500});
  // Ten moves of 30 points: the first arms the scroll and the other nine shift the content to
  // about -270, which also gives at least nine notifications.
  EXPECT_LT(t->getContentOffset().x, -200);
  EXPECT_GE(rec.scrolls - scrolls, 9);
  // Working out the limits asks the data source for its count, so the queries must grow at least
  // as fast as the scrolls.
  EXPECT_GE(rec.countQueries - queries, rec.scrolls - scrolls);
}

}  // namespace
}  // namespace enginetest
