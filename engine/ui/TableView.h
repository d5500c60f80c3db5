// A scroll view of cells in one row or column, made on demand by a data source and recycled
// as they leave the view; icon strips can also let a finger pull a cell's icon out.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace eng {

class TableView : public ScrollView, public ScrollViewDelegate {
 public:
  enum class VerticalFillOrder { TopDown, BottomUp };

  // Sideways travel past which a vertical strip gives up its icon.
  static constexpr int PullSideways = 50;
  // Upward travel past which a horizontal strip gives up its icon (within PullSideways).
  static constexpr float PullUpwards = 10.0f;

  // A vertical table of `viewSize` filled by `dataSource` (which may be null for now).
  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);

  void setDataSource(TableViewDataSource* source) { _dataSource.set(source); }
  TableViewDataSource* getDataSource() const { return _dataSource.get(); }
  void setDelegate(TableViewDelegate* delegate) { _tableDelegate.set(delegate); }
  TableViewDelegate* getDelegate() const { return _tableDelegate.get(); }

  // Cells already made for the other direction are laid out afresh.
  void setDirection(Direction direction) override;
  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

  // Recycles every cell, measures the cells afresh and shows the start of the list.
  void reloadData();
  // The cell showing `idx`, or null when that index is not in view.
  TableViewCell* cellAtIndex(long idx) const;
  // Asks the data source for the cell of `idx` again (when it is in range).
  void updateCellAtIndex(long idx);
  // A recycled cell to refill, or null. Autoreleased.
  TableViewCell* dequeueCell();
  // Cells now in the container, by index.
  const std::vector<RefPtr<TableViewCell>>& getCellsInUse() const { return _cellsUsed; }

  // Where cell `idx` sits in the container, and which cell covers a container point.
  Vec2 offsetFromIndex(long idx) const;
  long indexFromOffset(Vec2 offset) const;

  // The added touch state of pull-out strips.
  Vec2 getTouchDownLocation() const { return _touchDownLocation; }
  TableViewCell* getPressedCell() const { return _pressedCell.get(); }
  bool isPulling() const { return _pulling; }
  void setDropEnabled(bool enabled) { _dropEnabled = enabled; }
  bool isDropEnabled() const { return _dropEnabled; }
  // A copy of the touch at the last touch up (null before the first), so it never dangles.
  const Touch* getLastTouch() const { return _hasLastTouch ? &_lastTouch : nullptr; }
  // True while a cancelled touch is being ended like a release, so a listener can tell a pull
  // the system took away from one the finger let go.
  bool isCancellingTouch() const { return _cancelling; }
  // The cell the platform tracks for highlight and tap.
  TableViewCell* getTouchedCell() const { return _touchedCell.get(); }

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

  void scrollViewDidScroll(ScrollView* view) override;
  void scrollViewDidZoom(ScrollView* view) override;

 protected:
  TableView() = default;

 private:
  long cellCount() const;
  Size cellSize(long idx) const;
  void updateCellPositions();
  void updateContentSize();
  long searchIndex(float along) const;
  void addCellIfNecessary(TableViewCell* cell);
  void moveCellOutOfSight(TableViewCell* cell);
  void placeCell(long idx, TableViewCell* cell);
  // The platform part of a touch down: highlight the cell under a single finger.
  void trackTouchedCell(Touch* touch);
  void findPressedCell(Touch* touch);
  bool takesRoom(long idx) const;
  bool isPressedTouch(const Touch* touch) const;
  bool wantsPull(Vec2 travel);
  void scrollWith(Touch* touch, Event* event);

  detail::DelegateRef<TableViewDataSource> _dataSource;
  detail::DelegateRef<TableViewDelegate> _tableDelegate;
  VerticalFillOrder _fillOrder = VerticalFillOrder::BottomUp;
  Direction _oldDirection = Direction::None;
  std::vector<float> _cellsPositions;  // start of each cell along the direction, then the end
  std::vector<RefPtr<TableViewCell>> _cellsUsed;   // sorted by index
  std::vector<RefPtr<TableViewCell>> _cellsFreed;  // waiting to be dequeued
  WeakRef<TableViewCell> _touchedCell;

  Vec2 _touchDownLocation;
  WeakRef<TableViewCell> _pressedCell;
  int _pressedTouchId = -1;
  bool _pulling = false;
  bool _dropEnabled = false;
  Touch _lastTouch;
  bool _hasLastTouch = false;
  bool _cancelling = false;
};

}  // namespace eng
