/*
 * Lays cells out along one axis and keeps just those near the view as children of the scroll
 * container. Sizes from the data source become a list of running start offsets, whose last entry
 * gives the container its length, so positions must be updated before the content size. Each
 * scroll turns the two edges of the view back into indices, recycles used cells beyond them and
 * asks the data source for those missing. Cells travel between a used list, sorted by index, and a
 * freed list from which the data source can dequeue them.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
  auto* table = new TableView();
  if (!table->initWithViewSize(viewSize)) {
    delete table;
    return nullptr;
  }
  table->autorelease();
  table->setDirection(Direction::Vertical);
  // The qualified call is needed because this class's own setDelegate takes the table's user.
  // Registering the table with its base lets it refill cells before or after passing the news on.
  table->ScrollView::setDelegate(table);
  table->setDataSource(dataSource);
  table->updateCellPositions();
  table->updateContentSize();
  return table;
}

void TableView::setDirection(Direction direction) {
  if (direction == getDirection()) return;
  ScrollView::setDirection(direction);
  if (!_cellsUsed.empty()) reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (_fillOrder == order) return;
  _fillOrder = order;
  if (!_cellsUsed.empty()) reloadData();
}

long TableView::cellCount() const {
  TableViewDataSource* source = _dataSource.get();
  if (!source) return 0;
  long n = source->numberOfCellsInTableView(const_cast<TableView*>(this));
  return std::max(0L, n);
}

// A size that is negative or not a number takes no room: such a cell shows nothing.
Size TableView::cellSize(long idx) const {
  TableViewDataSource* source = _dataSource.get();
  if (!source) return {};
  Size s = source->tableCellSizeForIndex(const_cast<TableView*>(this), idx);
  auto safe = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  return {safe(s.width), safe(s.height)};
}

// Heights of 40, 60 and 50 give 0, 40, 100, 150. The extra entry makes the extent of cell i the
// difference between entries i + 1 and i, and leaves a single 0 for an empty table.
void TableView::updateCellPositions() {
  long count = cellCount();
  _cellsPositions.assign(static_cast<std::size_t>(count) + 1, 0.0f);
  float along = 0;
  bool horizontal = getDirection() == Direction::Horizontal;
  for (long i = 0; i < count; ++i) {
    _cellsPositions[static_cast<std::size_t>(i)] = along;
    Size s = cellSize(i);
    along += horizontal ? s.width : s.height;
  }
  _cellsPositions.back() = along;
}

void TableView::updateContentSize() {
  Size size;
  if (_cellsPositions.size() > 1) {
    float length = _cellsPositions.back();
    size = getDirection() == Direction::Horizontal ? Size(length, getViewSize().height)
                                                   : Size(getViewSize().width, length);
  }
  setContainerSize(size);
  // Jumps to the start only when the direction differs from the one last laid out, so a plain size
  // update keeps the scroll position.
  if (_oldDirection != getDirection()) {
    if (getDirection() == Direction::Horizontal) {
      setContentOffset(Vec2());
    } else {
      setContentOffset(Vec2(0, minContainerOffset().y));
    }
    _oldDirection = getDirection();
  }
}

void TableView::reloadData() {
  // Makes the direction look changed, which sends updateContentSize back to the start of the list.
  _oldDirection = Direction::None;
  std::vector<RefPtr<TableViewCell>> used;
  // The delegate may call back into the table during the loop, so the loop walks a local list that
  // such calls cannot alter.
  used.swap(_cellsUsed);
  for (const RefPtr<TableViewCell>& cell : used) {
    if (TableViewDelegate* d = _tableDelegate.get()) d->tableCellWillRecycle(this, cell.get());
    _cellsFreed.push_back(cell);
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
  }
  updateCellPositions();
  updateContentSize();
  // Fills the view again, since every used cell has just been recycled.
  if (_cellsPositions.size() > 1) scrollViewDidScroll(this);
}

TableViewCell* TableView::cellAtIndex(long idx) const {
  for (const RefPtr<TableViewCell>& cell : _cellsUsed) {
    if (cell->getIdx() == idx) return cell.get();
  }
  return nullptr;
}

void TableView::updateCellAtIndex(long idx) {
  if (idx < 0) return;
  // The source's count may have changed since the last layout; the smaller number keeps idx within
  // the measured positions.
  long count = std::min(cellCount(), static_cast<long>(_cellsPositions.size()) - 1);
  if (idx >= count) return;
  // The old cell is freed before the source is asked, so the source can dequeue and refill that
  // same cell.
  if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
  TableViewDataSource* source = _dataSource.get();
  TableViewCell* cell = source ? source->tableCellAtIndex(this, idx) : nullptr;
  if (!cell) {
    log("TableView: the data source gave no cell for index %ld", idx);
    return;
  }
  placeCell(idx, cell);
  addCellIfNecessary(cell);
}

TableViewCell* TableView::dequeueCell() {
  if (_cellsFreed.empty()) return nullptr;
  RefPtr<TableViewCell> cell = _cellsFreed.front();
  _cellsFreed.erase(_cellsFreed.begin());
  // The list's reference is gone and the local one ends on return; the autoreleased one keeps the
  // cell alive until the caller takes it over.
  cell->retain();
  cell->autorelease();
  return cell.get();
}

void TableView::addCellIfNecessary(TableViewCell* cell) {
  if (cell->getParent() != getContainer()) {
    if (cell->getParent()) {
      log("TableView: cell for index %ld belongs to another node", cell->getIdx());
      return;
    }
    getContainer()->addChild(cell);
  }
  // A cell already listed is taken out first, because its index may have changed. It then goes
  // before the first higher index: 4 added to 3, 5 lands between them. Scrolling relies on this
  // order.
  auto pos = std::find_if(_cellsUsed.begin(), _cellsUsed.end(),
                          [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
  if (pos != _cellsUsed.end()) _cellsUsed.erase(pos);
  auto at =
      std::find_if(_cellsUsed.begin(), _cellsUsed.end(),
                   [cell](const RefPtr<TableViewCell>& c) { return c->getIdx() > cell->getIdx(); });
  _cellsUsed.insert(at, RefPtr<TableViewCell>(cell));
  // A cell in use must leave the freed list, or dequeueCell could hand it out a second time.
  std::erase_if(_cellsFreed, [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
  // Holds the cell while the delegate runs and after the used list drops its reference.
  RefPtr<TableViewCell> keep(cell);
  if (TableViewDelegate* d = _tableDelegate.get()) d->tableCellWillRecycle(this, cell);
  // Looked up after the delegate's call, so a cell that call already recycled is not queued twice.
  auto pos = std::find_if(_cellsUsed.begin(), _cellsUsed.end(),
                          [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
  if (pos == _cellsUsed.end()) return;
  _cellsUsed.erase(pos);
  _cellsFreed.push_back(keep);
  cell->reset();
  if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void TableView::placeCell(long idx, TableViewCell* cell) {
  cell->setAnchorPoint(Vec2());
  // addCellIfNecessary sorts by this index, so it must be set before the cell is added.
  cell->setIdx(idx);
  cell->setPosition(offsetFromIndex(idx));
}

Vec2 TableView::offsetFromIndex(long idx) const {
  if (idx < 0 || idx + 1 >= static_cast<long>(_cellsPositions.size())) return {};
  float start = _cellsPositions[static_cast<std::size_t>(idx)];
  if (getDirection() == Direction::Horizontal) return {start, 0};
  Vec2 offset(0, start);
  // Top-down order measures from the container's upper edge. With a container 150 high and heights
  // 40, 60 and 50, the cells sit at y 110, 50 and 0.
  if (_fillOrder == VerticalFillOrder::TopDown) {
    float height = _cellsPositions[static_cast<std::size_t>(idx) + 1] - start;
    offset.y = getContainerSize().height - start - height;
  }
  return offset;
}

// Binary search with both ends of a cell inclusive, so a point on a border goes to whichever cell
// is probed first. With 0, 40, 100, 150, the value 40 gives cell 1, -5 gives cell 0 and 200 gives
// InvalidIndex.
long TableView::searchIndex(float along) const {
  long high = static_cast<long>(_cellsPositions.size()) - 2;
  long low = 0;
  while (high >= low) {
    long mid = low + (high - low) / 2;
    float start = _cellsPositions[static_cast<std::size_t>(mid)];
    float end = _cellsPositions[static_cast<std::size_t>(mid) + 1];
    if (along >= start && along <= end) return mid;
    if (along < start) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return low <= 0 ? 0 : TableViewCell::InvalidIndex;
}

long TableView::indexFromOffset(Vec2 offset) const {
  long last = static_cast<long>(_cellsPositions.size()) - 2;
  if (last < 0) return TableViewCell::InvalidIndex;
  if (_fillOrder == VerticalFillOrder::TopDown) offset.y = getContainerSize().height - offset.y;
  long idx = searchIndex(getDirection() == Direction::Horizontal ? offset.x : offset.y);
  if (idx > last) return TableViewCell::InvalidIndex;
  return idx;
}

void TableView::scrollViewDidZoom(ScrollView*) {
  if (TableViewDelegate* d = _tableDelegate.get()) d->scrollViewDidZoom(this);
}

// With ten cells of height 50, top-down, a view 200 high, scale 1 and content offset -300, the
// edges lie at container y 500 and 300. Flipped against the height of 500 they become 0 and 200,
// giving cells 0 to 4.
void TableView::scrollViewDidScroll(ScrollView*) {
  long count = std::min(cellCount(), static_cast<long>(_cellsPositions.size()) - 1);
  if (count <= 0) return;
  if (TableViewDelegate* d = _tableDelegate.get()) d->scrollViewDidScroll(this);

  const Size& view = getViewSize();
  float scaleX = getContainer()->getScaleX() > 0 ? getContainer()->getScaleX() : 1.0f;
  float scaleY = getContainer()->getScaleY() > 0 ? getContainer()->getScaleY() : 1.0f;
  Vec2 offset = -getContentOffset();
  offset = Vec2(offset.x / scaleX, offset.y / scaleY);
  bool topDown = _fillOrder == VerticalFillOrder::TopDown;
  if (topDown) offset.y += view.height / scaleY;
  long first = indexFromOffset(offset);
  // InvalidIndex here means past the end, so the last cell stands in.
  if (first == TableViewCell::InvalidIndex) first = count - 1;
  offset.y += (topDown ? -view.height : view.height) / scaleY;
  offset.x += view.width / scaleX;
  long last = indexFromOffset(offset);
  if (last == TableViewCell::InvalidIndex) last = count - 1;

  // Trimming both ends suffices because the list is sorted. It comes before the filling loop so
  // that the freed cells can be reused there.
  while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < first) {
    moveCellOutOfSight(_cellsUsed.front().get());
  }
  while (!_cellsUsed.empty() && _cellsUsed.back()->getIdx() > last) {
    moveCellOutOfSight(_cellsUsed.back().get());
  }
  for (long i = first; i <= last; ++i) {
    if (!cellAtIndex(i)) updateCellAtIndex(i);
  }
}

}  // namespace eng
