// What a table view tells its user: the scroll view's news plus cell touches, highlights,
// recycling, and the pull-out gestures of icon strips (all doing nothing by default).
#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace eng {

class TableView;
class TableViewCell;
class Touch;

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // A finger went down on a cell of a strip whose icons can be pulled out.
  virtual void tableCellTouchBegan(TableView* table, TableViewCell* cell, Touch* touch) {
    (void)table, (void)cell, (void)touch;
  }
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
    (void)table, (void)cell;
  }
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    (void)table, (void)cell;
  }
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    (void)table, (void)cell;
  }
  // The finger starts pulling the pressed cell's icon out of the strip.
  virtual void scrollOnTouchBegin(TableView* table, TableViewCell* cell, Touch* touch) {
    (void)table, (void)cell, (void)touch;
  }
  // The finger moved without (yet) pulling, in a vertical strip with pull-out.
  virtual void scrollOnDropTouchBegin(TableView* table, TableViewCell* cell, Touch* touch) {
    (void)table, (void)cell, (void)touch;
  }
  // The finger moves the pulled icon.
  virtual void scrollOnTouchMoved(TableView* table, TableViewCell* cell, Touch* touch) {
    (void)table, (void)cell, (void)touch;
  }
  // The finger let go of the pulled icon.
  virtual void scrollOnTouchEnd(TableView* table, TableViewCell* cell, Touch* touch) {
    (void)table, (void)cell, (void)touch;
  }
};

}  // namespace eng
