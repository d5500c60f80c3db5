// Reads a house's layouts and decodes their pictures while the loading picture shows, a little
// each frame, so the switch itself finds them ready.
#pragma once

namespace eng {
class Node;
}

class HousePrefetch {
 public:
  // Starts on `carrier` (the loading picture): the work ends with it. Only pictures the pack
  // has are decoded, so nothing here writes a log line; what is missing is reported by the
  // build as before.
  static void start(eng::Node* carrier, int houseType);
  // How much one frame does at most: one layout, or this many pictures.
  static constexpr int PicturesPerFrame = 2;
};
