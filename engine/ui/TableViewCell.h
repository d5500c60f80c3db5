// One cell of a table view: a node that knows which index it currently shows.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class TableViewCell : public Node {
 public:
  static constexpr long InvalidIndex = -1;

  static TableViewCell* create();  // autoreleased

  long getIdx() const { return _idx; }
  void setIdx(long idx) { _idx = idx; }
  // A recycled cell shows no index until it is handed out again.
  void reset() { _idx = InvalidIndex; }

 protected:
  TableViewCell() = default;

 private:
  long _idx = InvalidIndex;
};

}  // namespace eng
