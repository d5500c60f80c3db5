/*
 * Shows a rectangle of a texture as one quad. The factories create an empty sprite and then go
 * through the setters, which record the texture and the rectangle and size the node to that
 * rectangle. Drawing turns the pixel rectangle into texture coordinates and stretches it over the
 * content size, so a content size set afterwards scales the picture.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/QuadBuilder.h"

namespace eng {

Sprite::Sprite() { _anchorPoint = {0.5f, 0.5f}; }

Sprite* Sprite::create() {
  auto* sprite = new Sprite();
  sprite->init();
  sprite->autorelease();
  return sprite;
}

Sprite* Sprite::create(const std::string& file) {
  Sprite* sprite = create();
  sprite->setTexture(file);
  return sprite;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Sprite* sprite = create();
  sprite->setTexture(file);
  sprite->setTextureRect(rect);
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* sprite = create();
  // A null texture gives an empty sprite, for which draw returns early.
  if (texture) {
    sprite->setTexture(texture);
    sprite->setTextureRect(Rect({}, texture->getContentSize()));
  }
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
  Sprite* sprite = create();
  sprite->setTexture(texture);
  sprite->setTextureRect(rect);
  return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  Sprite* sprite = create();
  sprite->setSpriteFrame(frame);
  return sprite;
}

void Sprite::setTexture(const std::string& file) {
  Texture* texture = TextureCache::getInstance().addImage(file);
  setTexture(texture);
  // The texture overload keeps a rectangle already set, so the whole picture has to be selected
  // here.
  setTextureRect(Rect({}, texture->getContentSize()));
}

void Sprite::setTexture(Texture* texture) {
  _texture = texture;
  if (_shownFrame && _shownFrame->getTexture() != texture) _shownFrame.reset();
  if (texture && _rect.size == Size()) setTextureRect(Rect({}, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
  _rect = rect;
  setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  // A null frame leaves the current picture in place.
  if (!frame) {
    log("Sprite \"%s\": no sprite frame given", _name.c_str());
    return;
  }
  _texture = frame->getTexture();
  if (_shownFrame && _shownFrame->getTexture() != _texture.get()) _shownFrame.reset();
  setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const {
  if (!_texture) return nullptr;
  // A changed rectangle or texture makes the cached frame stale, and a new one replaces it.
  if (!isFrameDisplayed(_shownFrame.get()))
    _shownFrame = SpriteFrame::create(_texture.get(), _rect);
  return _shownFrame.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity, Color3B color) {
  if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
  const Size pic = _texture->getContentSize();
  if (pic.width <= 0 || pic.height <= 0) return;
  float u0 = _rect.getMinX() / pic.width, u1 = _rect.getMaxX() / pic.width;
  float v0 = _rect.getMinY() / pic.height, v1 = _rect.getMaxY() / pic.height;
  // Swapping the edges makes the width negative, which mirrors the picture: a span of 0.25 to 0.5
  // becomes start 0.5, width -0.25.
  if (_flippedX) std::swap(u0, u1);
  if (_flippedY) std::swap(v0, v1);
  detail::addQuad(queue, _texture.get(), nodeToWorld, Rect({}, _contentSize),
                  Rect(u0, v0, u1 - u0, v1 - v0), {color, opacity}, _blend);
}

}  // namespace eng
