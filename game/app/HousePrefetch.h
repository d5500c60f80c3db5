// Reads a house's layouts and decodes their pictures ahead of the switch into it, a little each
// frame: from the moment the house is known (a station chosen on the map, the end of a
// supermarket screen in sight) through the loading picture, so the switch finds them ready.
#pragma once

#include <vector>

#include "engine/assets/Texture.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
}

class HousePrefetch {
 public:
  // Reads `houseType` ahead on `carrier`: the work stops with the carrier, and what it decoded
  // is held until the switch (takeFor). One read-ahead runs at a time: the same house again
  // carries on where it is on the new carrier (the old one lets it go), another house ends the
  // old one, whose pictures then leave the texture cache at the next switch like any picture
  // nothing holds.
  // Only pictures the pack has are decoded, so nothing here writes a log line; what is missing
  // is reported by the build as before.
  static void start(eng::Node* carrier, int houseType);
  // Ends the read-ahead running on `carrier`, if one does; its pictures are let go.
  static void stop(eng::Node* carrier);
  // The switch into `houseType` begins: the read-ahead ends, and gives the pictures it decoded
  // for that house, to be held while the house is built (the switch first lets go of every
  // picture nothing holds). A read-ahead of another house gives nothing: its pictures go.
  static std::vector<eng::RefPtr<eng::Texture>> takeFor(int houseType);
  // The house read ahead now, or -1.
  static int house();
  // How many of its layouts are still to read and pictures still to decode.
  static int remaining();
  // How much one frame does at most: one layout, or this many pictures.
  static constexpr int PicturesPerFrame = 2;
};
