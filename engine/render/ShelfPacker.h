// Places rectangles on a fixed-size page in horizontal shelves (atlas pages).
#pragma once

#include <optional>
#include <vector>

namespace eng::detail {

class ShelfPacker {
 public:
  struct Spot {
    int x = 0, y = 0;
  };

  ShelfPacker(int width, int height) : _width(width), _height(height) {}
  // A free spot for a w x h rectangle, or nullopt when the page has no room left.
  std::optional<Spot> insert(int w, int h);
  void reset() { _shelves.clear(); _top = 0; }
  // Rows taken from the top of the page by the shelves so far.
  int usedHeight() const { return _top; }
  // More rows at the bottom of the page; what is placed stays where it is.
  void grow(int height) { _height = height > _height ? height : _height; }
  int width() const { return _width; }
  int height() const { return _height; }

 private:
  struct Shelf {
    int y, height, used;
  };
  int _width, _height;
  int _top = 0;
  std::vector<Shelf> _shelves;
};

}  // namespace eng::detail
