// The table's touch rules: the platform's highlight-and-tap on top of scrolling, and the
// pull-out gesture of icon strips that decides from the first moves whether a finger scrolls
// the strip or takes the icon out of it.
#include <cmath>
#include <cstdlib>

#include "engine/ui/TableView.h"

namespace eng {

bool TableView::isPressedTouch(const Touch* touch) const {
  return touch && touch->getId() == _pressedTouchId;
}

void TableView::findPressedCell(Touch* touch) {
  _pressedCell.reset();
  _pressedTouchId = -1;
  _pulling = false;
  // No copy of the cells: the walk ends at the first hit, and the hit cell is held through the
  // delegate's call, which may reload the table.
  for (const RefPtr<TableViewCell>& used : _cellsUsed) {
    Vec2 local = used->convertTouchToNodeSpace(touch);
    const Size& s = used->getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(local)) continue;
    RefPtr<TableViewCell> cell = used;
    _pressedCell = cell.get();
    _pressedTouchId = touch->getId();
    _touchDownLocation = touch->getLocation();
    if (_dropEnabled) {
      if (TableViewDelegate* d = _tableDelegate.get())
        d->tableCellTouchBegan(this, cell.get(), touch);
    }
    return;
  }
}

// A cell that takes no room shows nothing, so nothing of it can be touched.
bool TableView::takesRoom(long idx) const {
  if (idx < 0 || idx + 1 >= static_cast<long>(_cellsPositions.size())) return false;
  auto i = static_cast<std::size_t>(idx);
  return _cellsPositions[i + 1] > _cellsPositions[i];
}

void TableView::trackTouchedCell(Touch* touch) {
  TableViewDelegate* d = _tableDelegate.get();
  if (getTouchCount() == 1) {
    long idx = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
    _touchedCell = takesRoom(idx) ? cellAtIndex(idx) : nullptr;
    if (TableViewCell* cell = _touchedCell.get(); cell && d) d->tableCellHighlight(this, cell);
  } else if (TableViewCell* cell = _touchedCell.get()) {
    _touchedCell.reset();
    if (d) d->tableCellUnhighlight(this, cell);
  }
}

// The pressed cell is looked for only when the table is going to take the touch: a strip that
// is hidden, or a finger outside the view or beside a finger already down, must not mark an
// icon as taken, since no touch up would ever come to give it back.
bool TableView::onTouchBegan(Touch* touch, Event* event) {
  if (!hasVisibleParents()) return false;
  bool first = getTouchCount() == 0;
  bool inside = getViewRect().containsPoint(touch->getLocation());
  if (first && inside) findPressedCell(touch);
  if (!ScrollView::onTouchBegan(touch, event)) {
    if (first && inside) _pressedCell.reset();
    return false;
  }
  trackTouchedCell(touch);
  return true;
}

// Sideways travel counts in whole points; a vertical strip pulls once it is past 50 sideways,
// a horizontal one once the finger is more than 10 up while still within 50 sideways.
bool TableView::wantsPull(Vec2 travel) {
  int sideways = std::abs(static_cast<int>(travel.x));
  if (getDirection() == Direction::Horizontal)
    return sideways < PullSideways && travel.y > PullUpwards;
  return sideways > PullSideways;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
  TableViewCell* pressed = _pressedCell.get();
  if (!_dropEnabled || !pressed || !isPressedTouch(touch)) {
    scrollWith(touch, event);
    return;
  }
  TableViewDelegate* d = _tableDelegate.get();
  if (!_pulling) {
    if (wantsPull(touch->getLocation() - _touchDownLocation)) {
      _pulling = true;
      // The strip stops where it is; letting go of the icon must not fling it.
      stopFling();
      if (d) d->scrollOnTouchBegin(this, pressed, touch);
    } else if (getDirection() != Direction::Horizontal) {
      if (d) d->scrollOnDropTouchBegin(this, pressed, touch);
    }
  }
  if (_pulling) {
    if (TableViewDelegate* now = _tableDelegate.get(); now && _pressedCell.get()) {
      now->scrollOnTouchMoved(this, _pressedCell.get(), touch);
    }
    return;
  }
  scrollWith(touch, event);
}

// Once the finger scrolls, the cell under it is no longer being tapped.
void TableView::scrollWith(Touch* touch, Event* event) {
  ScrollView::onTouchMoved(touch, event);
  if (!isTouchMoved()) return;
  if (TableViewCell* cell = _touchedCell.get()) {
    _touchedCell.reset();
    if (TableViewDelegate* d = _tableDelegate.get()) d->tableCellUnhighlight(this, cell);
  }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
  if (!ownsTouch(touch)) return;
  bool pressedTouch = isPressedTouch(touch);
  if (pressedTouch) {
    _lastTouch = *touch;
    _hasLastTouch = true;
    TableViewCell* pressed = _pressedCell.get();
    if (pressed && _pulling) {
      if (TableViewDelegate* d = _tableDelegate.get()) d->scrollOnTouchEnd(this, pressed, touch);
    }
    _pulling = false;
  }
  if (!isVisible()) {
    ScrollView::onTouchEnded(touch, event);
    return;
  }
  if (!_touchedCell.get() && pressedTouch && _pressedCell.get() && _dropEnabled) {
    _touchedCell = _pressedCell.get();
  }
  if (RefPtr<TableViewCell> cell = _touchedCell.get()) {
    Vec2 local = convertTouchToNodeSpace(touch);
    const Size& s = getContentSize();
    TableViewDelegate* d = _tableDelegate.get();
    if (d && Rect(0, 0, s.width, s.height).containsPoint(local))
      d->tableCellUnhighlight(this, cell.get());
    if (TableViewDelegate* now = _tableDelegate.get()) now->tableCellTouched(this, cell.get());
    _touchedCell.reset();
  }
  if (pressedTouch) _pressedTouchId = -1;
  ScrollView::onTouchEnded(touch, event);
}

// A cancelled touch forgets the pull as well, so the next touch starts a gesture afresh. In a
// strip whose icons can be pulled out the pressed icon has been taken at touch down, so a cancel
// lets go of it as a release would: otherwise it would stay taken and no other icon could be.
void TableView::onTouchCancelled(Touch* touch, Event* event) {
  if (!ownsTouch(touch)) return;
  if (_dropEnabled && isPressedTouch(touch) && _pressedCell.get()) {
    _cancelling = true;
    onTouchEnded(touch, event);
    _cancelling = false;
    return;
  }
  ScrollView::onTouchCancelled(touch, event);
  if (TableViewCell* cell = _touchedCell.get()) {
    _touchedCell.reset();
    if (TableViewDelegate* d = _tableDelegate.get()) d->tableCellUnhighlight(this, cell);
  }
  if (isPressedTouch(touch)) {
    _pulling = false;
    _pressedTouchId = -1;
  }
}

}  // namespace eng
