// A picture and a rectangle on it: what a sprite shows, and one frame of a frame animation.
#pragma once

#include <string>

#include "engine/assets/Texture.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class SpriteFrame : public Ref {
 public:
  // `rect` is in the picture's pixels with its origin at the top-left corner, as picture
  // editors show it. Autoreleased; null (with a log line) for a null texture.
  static SpriteFrame* create(Texture* texture, const Rect& rect);
  // The whole picture, through the texture cache.
  static SpriteFrame* create(const std::string& file);
  static SpriteFrame* create(const std::string& file, const Rect& rect);

  Texture* getTexture() const { return _texture.get(); }
  const Rect& getRect() const { return _rect; }

 private:
  SpriteFrame(Texture* texture, const Rect& rect) : _texture(texture), _rect(rect) {}
  RefPtr<Texture> _texture;
  Rect _rect;
};

}  // namespace eng
