/*
 * Makes autoreleased cells that show no index yet.
 */
#include "engine/ui/TableViewCell.h"

namespace eng {

TableViewCell* TableViewCell::create() {
  auto* cell = new TableViewCell();
  cell->init();
  cell->autorelease();
  return cell;
}

}  // namespace eng
