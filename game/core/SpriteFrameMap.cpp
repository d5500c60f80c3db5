/*
 * Remembers a frame for each sprite in a short list searched from front to back. Only insert
 * clears out entries whose sprite has died; find and size pass over them.
 */
#include "game/core/SpriteFrameMap.h"

void SpriteFrameMap::dropDead() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    // erase returns the entry after the removed one, so the iterator steps on only past an entry
    // that is kept.
    it = it->sprite ? it + 1 : _entries.erase(it);
  }
}

void SpriteFrameMap::insert(eng::Sprite* sprite, eng::SpriteFrame* frame) {
  if (!sprite) return;
  dropDead();
  for (Entry& entry : _entries) {
    if (entry.sprite.get() == sprite) {
      entry.frame = frame;
      return;
    }
  }
  _entries.push_back({sprite, frame});
}

eng::SpriteFrame* SpriteFrameMap::find(eng::Sprite* sprite) const {
  if (!sprite) return nullptr;
  for (const Entry& entry : _entries) {
    if (entry.sprite.get() == sprite) return entry.frame.get();
  }
  return nullptr;
}

void SpriteFrameMap::erase(eng::Sprite* sprite) {
  for (auto it = _entries.begin(); it != _entries.end(); ++it) {
    if (it->sprite.get() == sprite) {
      _entries.erase(it);
      return;
    }
  }
}

std::size_t SpriteFrameMap::size() const {
  std::size_t alive = 0;
  for (const Entry& entry : _entries) alive += entry.sprite ? 1 : 0;
  return alive;
}
