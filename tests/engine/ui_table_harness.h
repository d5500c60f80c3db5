// A table's user for tests: a data source of fixed cell sizes that counts the cells it makes,
// and a delegate that writes down every notification as "<what> <cell index>".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/TableView.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {

class TableRecorder : public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  std::vector<eng::Size> sizes;       // one per cell
  std::optional<long> countOverride;  // used instead of sizes.size() when set
  int cellsCreated = 0;
  int scrolls = 0;
  int countQueries = 0;
  std::vector<std::string> events;

  long numberOfCellsInTableView(eng::TableView*) override {
    ++countQueries;
    return countOverride.value_or(static_cast<long>(sizes.size()));
  }
  eng::Size tableCellSizeForIndex(eng::TableView*, long idx) override {
    return sizes[static_cast<std::size_t>(idx)];
  }
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override {
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      cell = eng::TableViewCell::create();
      ++cellsCreated;
    }
    cell->setContentSize(sizes[static_cast<std::size_t>(idx)]);
    return cell;
  }

  void scrollViewDidScroll(eng::ScrollView*) override { ++scrolls; }
  void tableCellTouchBegan(eng::TableView*, eng::TableViewCell* c, eng::Touch*) override {
    note("began", c);
  }
  void tableCellTouched(eng::TableView*, eng::TableViewCell* c) override { note("touched", c); }
  void tableCellHighlight(eng::TableView*, eng::TableViewCell* c) override { note("highlight", c); }
  void tableCellUnhighlight(eng::TableView*, eng::TableViewCell* c) override {
    note("unhighlight", c);
  }
  void tableCellWillRecycle(eng::TableView*, eng::TableViewCell* c) override { note("recycle", c); }
  void scrollOnTouchBegin(eng::TableView*, eng::TableViewCell* c, eng::Touch*) override {
    note("pull", c);
  }
  void scrollOnDropTouchBegin(eng::TableView*, eng::TableViewCell* c, eng::Touch*) override {
    note("drop", c);
  }
  void scrollOnTouchMoved(eng::TableView*, eng::TableViewCell* c, eng::Touch*) override {
    note("pullMoved", c);
  }
  void scrollOnTouchEnd(eng::TableView*, eng::TableViewCell* c, eng::Touch*) override {
    note("pullEnd", c);
  }

  // Events other than recycling, which follows scrolling rather than the gesture.
  std::vector<std::string> gestureEvents() const {
    std::vector<std::string> out;
    for (const std::string& e : events) {
      if (e.rfind("recycle", 0) != 0) out.push_back(e);
    }
    return out;
  }

 private:
  void note(const char* what, eng::TableViewCell* c) {
    events.push_back(std::string(what) + " " + std::to_string(c->getIdx()));
  }
};

// A strip of `count` equal cells placed at `origin` in the running scene.
inline eng::TableView* makeStrip(TableRecorder& rec, eng::Node* parent, eng::Vec2 origin,
                                 eng::Size view, eng::ScrollView::Direction direction,
                                 eng::Size cell, int count, bool drop) {
  rec.sizes.assign(static_cast<std::size_t>(count), cell);
  eng::TableView* table = eng::TableView::create(&rec, view);
  table->setDirection(direction);
  table->setDelegate(&rec);
  table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
  table->setPosition(origin);
  table->setDropEnabled(drop);
  parent->addChild(table);
  table->reloadData();
  return table;
}

// The cell's rectangle in window points.
inline eng::Rect worldRect(const eng::Node* node) {
  return node->getNodeToWorldTransform().applyRect(eng::Rect(eng::Vec2(), node->getContentSize()));
}

}  // namespace enginetest
