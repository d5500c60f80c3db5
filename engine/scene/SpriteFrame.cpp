/*
 * Builds autoreleased frames from a texture and a pixel rectangle; the file variants fetch the
 * texture from the cache first and end in the texture variant, where null is refused.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
  if (!texture) {
    log("SpriteFrame: no texture given");
    return nullptr;
  }
  auto* frame = new SpriteFrame(texture, rect);
  // A caller that keeps the frame must take its own reference.
  frame->autorelease();
  return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file) {
  Texture* texture = TextureCache::getInstance().addImage(file);
  return create(texture, Rect({}, texture->getContentSize()));
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
  return create(TextureCache::getInstance().addImage(file), rect);
}

}  // namespace eng
