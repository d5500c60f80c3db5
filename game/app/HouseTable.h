// What each house index builds: background, music, menu flags, the shared layouts GameMain
// loads, and the content (the map or a level).
#pragma once

#include <iterator>
#include <span>

#include "game/core/Houses.h"

namespace eng {
class Node;
}


struct SharedLayout {
  MainLayout role;
  const char* file;
  const char* anchorName;
  int scaleMode;
  bool hidden;
};

// Makes the content of the host (tag 1113) for a house index; autoreleased.
using ContentMaker = eng::Node* (*)(int houseType);

struct HouseEntry {
  int houseType;
  const char* background;
  int backgroundScaleMode;
  // Null: the music already playing goes on.
  const char* music;
  bool menuFirstFlag;
  bool menuSecondFlag;
  std::span<const SharedLayout> layouts;
  ContentMaker makeContent;
};

class HouseTable {
 public:
  // Null for an index outside the table.
  static const HouseEntry* find(int houseType);
};
