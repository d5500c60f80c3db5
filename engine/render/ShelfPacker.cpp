#include "engine/render/ShelfPacker.h"

namespace eng::detail {

std::optional<ShelfPacker::Spot> ShelfPacker::insert(int w, int h) {
  if (w <= 0 || h <= 0 || w > _width || h > _height) return std::nullopt;
  // The lowest shelf that fits wastes the least height; a picture much shorter than a shelf
  // still goes there rather than opening a new one, which keeps the page dense for icons.
  Shelf* best = nullptr;
  for (Shelf& s : _shelves) {
    if (s.height >= h && _width - s.used >= w && (!best || s.height < best->height)) best = &s;
  }
  if (!best) {
    if (_height - _top < h) return std::nullopt;
    _shelves.push_back({_top, h, 0});
    _top += h;
    best = &_shelves.back();
  }
  Spot spot{best->used, best->y};
  best->used += w;
  return spot;
}

}  // namespace eng::detail
