// Pictures to put back on sprites, by sprite. Keys are weak: an entry whose sprite has gone
// reads as absent and is dropped, so a new sprite at a reused address never inherits it.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

class SpriteFrameMap {
 public:
  // Replaces an older entry of the same sprite; holds a reference on the frame.
  void insert(eng::Sprite* sprite, eng::SpriteFrame* frame);
  // Null when the sprite has no entry.
  eng::SpriteFrame* find(eng::Sprite* sprite) const;
  void erase(eng::Sprite* sprite);
  void clear() { _entries.clear(); }
  // Entries whose sprite is still alive.
  std::size_t size() const;
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    eng::WeakRef<eng::Sprite> sprite;
    eng::RefPtr<eng::SpriteFrame> frame;
  };
  void dropDead();
  std::vector<Entry> _entries;
};
