/*
 * Feeds a table view from a list of icons and passes the table's touches on to them. setListView
 * stores the icons and builds the table, which then asks back for the count, the sizes and the
 * cells; icons are moved between recycled cells rather than copied. The icon under the finger is
 * remembered in _pressedItem, and later touch calls go to it whatever its cell shows by then.
 * Leaving the stage drops the icons, so setListView has to run again before the strip can show
 * anything.
 */
#include "game/framework/ListMediator.h"

#include "engine/ui/TableViewCell.h"
#include "game/core/GameOther.h"
#include "game/framework/ListIconMediator.h"

ListMediator* ListMediator::create() {
  auto* list = new ListMediator();
  list->init();
  list->autorelease();
  return list;
}

void ListMediator::setListView(const std::vector<ListIconMediator*>& items, bool vertical,
                               const eng::Size& size, bool dropEnabled) {
  // The icons, the direction and the content size must be in place before the table loads, since
  // getIconSize reads all three.
  _items.assign(items.begin(), items.end());
  _vertical = vertical;
  setContentSize(size);
  if (eng::TableView* old = _tableView.get()) old->removeFromParent();
  eng::TableView* table = eng::TableView::create(this, size);
  table->setDirection(vertical ? eng::ScrollView::Direction::Vertical
                               : eng::ScrollView::Direction::Horizontal);
  table->setPosition(0, 0);
  table->setDelegate(this);
  table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
  // The level behind the strip hears the same touches: it tells a tap from a scroll by where
  // the finger went down, and its own touch rules (a drag in progress, a busy panel) still hold.
  table->setSwallowTouches(false);
  addChild(table);
  table->setDropEnabled(dropEnabled);
  // Only a weak reference: the table belongs to the strip as its child, which is why the methods
  // below check for null first.
  _tableView = table;
  table->reloadData();
}

// An index outside the list, such as the negative one of an unused cell, gives null.
ListIconMediator* ListMediator::itemAt(long idx) const {
  if (idx < 0 || idx >= static_cast<long>(_items.size())) return nullptr;
  return _items[static_cast<std::size_t>(idx)].get();
}

ListIconMediator* ListMediator::itemFor(eng::TableViewCell* cell) const {
  if (ListIconMediator* pressed = _pressedItem.get()) return pressed;
  return cell ? itemAt(cell->getIdx()) : nullptr;
}

void ListMediator::remember(eng::TableViewCell* cell) {
  _pressedItem = cell ? itemAt(cell->getIdx()) : nullptr;
}

long ListMediator::numberOfCellsInTableView(eng::TableView*) {
  return static_cast<long>(_items.size());
}

// The minimum applies only along the scroll direction; across it the cell fills the strip. In a
// vertical strip 200 wide, an icon 80 high gets a 200 by 100 cell and one 150 high gets 200 by
// 150. A missing icon counts as size zero and gets the minimum.
eng::Size ListMediator::getIconSize(long index) const {
  ListIconMediator* item = itemAt(index);
  eng::Size own = item ? item->getContentSize() : eng::Size();
  const eng::Size& strip = getContentSize();
  if (_vertical) return {strip.width, own.height >= MinCellSize ? own.height : MinCellSize};
  return {own.width >= MinCellSize ? own.width : MinCellSize, strip.height};
}

eng::Size ListMediator::tableCellSizeForIndex(eng::TableView*, long idx) { return getIconSize(idx); }

eng::TableViewCell* ListMediator::tableCellAtIndex(eng::TableView* table, long idx) {
  const eng::Size size = getIconSize(idx);
  eng::TableViewCell* cell = table->dequeueCell();
  if (!cell) cell = eng::TableViewCell::create();
  cell->setContentSize(size);
  ListIconMediator* item = itemAt(idx);
  // A recycled cell still carries the icon it showed before; that icon belongs to its own index.
  std::vector<eng::RefPtr<eng::Node>> old(cell->getChildren().begin(), cell->getChildren().end());
  // Works on a copy, because removing children changes the cell's own list, and the copy's
  // references keep each icon alive meanwhile. Passing false skips the cleanup, since the icon may
  // be shown again in another cell.
  for (const eng::RefPtr<eng::Node>& child : old) {
    if (child.get() != item) cell->removeChild(child.get(), false);
  }
  if (!item) return cell;
  if (item->getParent() != cell) {
    // Held across the move: the old cell may be the item's only owner besides the strip.
    eng::RefPtr<ListIconMediator> keep(item);
    item->removeFromParentAndCleanup(false);
    cell->addChild(item);
  }
  // An icon draws around its own origin, so the middle of the cell centres it.
  item->setPosition(size.width * 0.5f, size.height * 0.5f);
  return cell;
}

void ListMediator::scrollViewDidScroll(eng::ScrollView*) {}
void ListMediator::scrollViewDidZoom(eng::ScrollView*) {}

// The finger went down: the icon under it is the one this touch is about until it ends.
void ListMediator::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
  remember(cell);
}

void ListMediator::tableCellTouchBegan(eng::TableView* table, eng::TableViewCell* cell,
                                       eng::Touch* touch) {
  if (!cell || cell->getIdx() < 0) return;
  remember(cell);
  // The icon is already remembered at this point, so the later calls of this touch still find it
  // even when a pull-out strip holds back the start because another node is being touched.
  if (table && table->isDropEnabled() && GameOther::listTouchingNode.get()) return;
  if (ListIconMediator* item = itemFor(cell)) item->onTouchBegan(touch);
}

void ListMediator::tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) {
  // A click may make the level remove this strip, so the extra reference keeps it alive until the
  // method returns. The icon is looked up before _pressedItem is cleared, and the clearing comes
  // before onClick so that the handler starts without an old press.
  eng::RefPtr<ListMediator> self(this);
  ListIconMediator* item = cell && cell->getIdx() >= 0 ? itemFor(cell) : nullptr;
  _pressedItem.reset();
  if (item) item->onClick(table && table->isDropEnabled());
}

void ListMediator::scrollOnTouchBegin(eng::TableView*, eng::TableViewCell* cell, eng::Touch* touch) {
  if (!cell || cell->getIdx() < 0) return;
  if (ListIconMediator* item = itemFor(cell)) item->onBeginTouch(touch);
}

void ListMediator::scrollOnDropTouchBegin(eng::TableView*, eng::TableViewCell* cell,
                                          eng::Touch* touch) {
  if (!cell || cell->getIdx() < 0) return;
  if (ListIconMediator* item = itemFor(cell)) item->onDropBeginTouch(touch);
}

void ListMediator::scrollOnTouchMoved(eng::TableView*, eng::TableViewCell* cell, eng::Touch* touch) {
  if (!cell || cell->getIdx() < 0) return;
  if (ListIconMediator* item = itemFor(cell)) item->onMoveTouch(touch);
}

// The press is not cleared here; that happens in tableCellTouched, at the next finger down or in
// onExit.
void ListMediator::scrollOnTouchEnd(eng::TableView*, eng::TableViewCell* cell, eng::Touch* touch) {
  if (!cell || cell->getIdx() < 0) return;
  if (ListIconMediator* item = itemFor(cell)) item->onEndTouch(touch);
}

void ListMediator::runSlideEnd(const eng::Vec2& point) {
  eng::TableView* table = _tableView.get();
  if (!table) return;
  table->reloadData();
  if (!_vertical) {
    table->setContentOffset(table->minContainerOffset());
    return;
  }
  table->setContentOffset(point);
  // This second offset decides where a vertical strip comes to rest, whatever point was.
  table->setContentOffset(table->maxContainerOffset());
}

// The reload comes first so that both limits fit the present icons. The jump fixes the starting
// place wherever the strip was scrolled to, and only the second move is animated.
void ListMediator::runStartSlideEnd(float duration) {
  eng::TableView* table = _tableView.get();
  if (!table) return;
  table->reloadData();
  table->setContentOffset(table->minContainerOffset());
  table->setContentOffsetInDuration(table->maxContainerOffset(), duration);
}

void ListMediator::runEndSlideStart() {
  eng::TableView* table = _tableView.get();
  if (!table) return;
  table->reloadData();
  table->setContentOffset(table->maxContainerOffset());
  table->setContentOffsetInDuration(table->minContainerOffset(), SlideBackSeconds);
}

// More than a plain getter: it reloads the table on each call, as does the one below. Without a
// table both return a zero offset, which a caller can't tell from a real one.
eng::Vec2 ListMediator::getListMinContentOffset() {
  eng::TableView* table = _tableView.get();
  if (!table) return {};
  table->reloadData();
  return table->minContainerOffset();
}

eng::Vec2 ListMediator::getListMaxContentOffset() {
  eng::TableView* table = _tableView.get();
  if (!table) return {};
  table->reloadData();
  return table->maxContainerOffset();
}

// The icons are let go only after the layer has left, so they are still held while their cells go
// through their own exit. From then on the table would count zero cells.
void ListMediator::onExit() {
  _pressedItem.reset();
  eng::Layer::onExit();
  _items.clear();
}
