// A scrolling strip of icons on the engine's table view: it is the table's data source (one cell
// per icon, at least 100 points across) and delegate (each cell's touches go to its icon). The
// strip lets the level behind it hear the same touches, so a level can tell a tap from a scroll.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "game/framework/ListIconMediator.h"


class ListMediator : public eng::Layer,
                     public eng::TableViewDataSource,
                     public eng::TableViewDelegate {
 public:
  static constexpr float MinCellSize = 100;
  static constexpr float SlideBackSeconds = 0.5f;

  static ListMediator* create();

  // The strip of `items` (held until the strip leaves the stage) in a table of `size`;
  // dropEnabled lets a finger pull an icon out of the strip.
  void setListView(const std::vector<ListIconMediator*>& items, bool vertical, const eng::Size& size,
                   bool dropEnabled);

  // Jumps: a horizontal strip to its far end; a vertical one to `point`, then to its start.
  void runSlideEnd(const eng::Vec2& point);
  // From the far end back to the start over `duration`.
  void runStartSlideEnd(float duration);
  // From the start to the far end over SlideBackSeconds.
  void runEndSlideStart();
  eng::Vec2 getListMinContentOffset();
  eng::Vec2 getListMaxContentOffset();

  eng::TableView* getTableView() const { return _tableView.get(); }
  const std::vector<eng::RefPtr<ListIconMediator>>& getItems() const { return _items; }
  bool isVertical() const { return _vertical; }
  // The item the finger went down on; kept for the whole touch, since the cell it sat in may be
  // recycled for another icon while the strip scrolls.
  ListIconMediator* getPressedItem() const { return _pressedItem.get(); }

  virtual eng::Node* getCallBackNode() const { return _callBackNode.get(); }
  virtual void setCallBackNode(eng::Node* node) { _callBackNode = node; }

  // Data source.
  long numberOfCellsInTableView(eng::TableView* table) override;
  eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
  // The cell size of the item at `index`.
  eng::Size getIconSize(long index) const;

  // Delegate.
  void scrollViewDidScroll(eng::ScrollView* view) override;
  void scrollViewDidZoom(eng::ScrollView* view) override;
  void tableCellTouchBegan(eng::TableView* table, eng::TableViewCell* cell, eng::Touch* touch) override;
  void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
  void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
  void scrollOnTouchBegin(eng::TableView* table, eng::TableViewCell* cell, eng::Touch* touch) override;
  void scrollOnDropTouchBegin(eng::TableView* table, eng::TableViewCell* cell,
                              eng::Touch* touch) override;
  void scrollOnTouchMoved(eng::TableView* table, eng::TableViewCell* cell, eng::Touch* touch) override;
  void scrollOnTouchEnd(eng::TableView* table, eng::TableViewCell* cell, eng::Touch* touch) override;

  void onExit() override;

 protected:
  ListMediator() = default;

 private:
  ListIconMediator* itemAt(long idx) const;
  // The pressed item when the touch has one, else the item the cell shows now.
  ListIconMediator* itemFor(eng::TableViewCell* cell) const;
  void remember(eng::TableViewCell* cell);

  std::vector<eng::RefPtr<ListIconMediator>> _items;
  bool _vertical = false;
  eng::WeakRef<eng::TableView> _tableView;
  eng::WeakRef<ListIconMediator> _pressedItem;
  eng::WeakRef<eng::Node> _callBackNode;
};
