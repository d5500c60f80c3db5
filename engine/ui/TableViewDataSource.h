// What a table view asks of its user: how many cells, how big, and the cell for an index.
#pragma once

#include <cstddef>

#include "engine/base/Math.h"

namespace eng {

class TableView;
class TableViewCell;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // Negative counts read as zero.
  virtual long numberOfCellsInTableView(TableView* table) = 0;
  // By default every cell has the size cellSizeForTable gives.
  virtual Size tableCellSizeForIndex(TableView* table, long idx) {
    (void)idx;
    return cellSizeForTable(table);
  }
  virtual Size cellSizeForTable(TableView* table) {
    (void)table;
    return {};
  }
  // A cell for `idx`, usually taken from table->dequeueCell() and refilled.
  virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
};

}  // namespace eng
