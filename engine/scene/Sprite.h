// A textured rectangle: a picture file, a texture, or a frame of one; flips and blending.
#pragma once

#include <string>

#include "engine/assets/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
 public:
  // All autoreleased. A picture that exists nowhere shows the magenta placeholder.
  static Sprite* create();
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);

  // A file shows the whole picture; a texture keeps the current rectangle unless there is none.
  virtual void setTexture(const std::string& file);
  virtual void setTexture(Texture* texture);
  Texture* getTexture() const { return _texture.get(); }
  // In the picture's pixels, origin top-left; the content size follows the rectangle's size.
  virtual void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return _rect; }
  virtual void setSpriteFrame(SpriteFrame* frame);
  // A frame of what the sprite shows now (not to be kept without a reference of one's own):
  // the same frame again while the sprite shows the same picture and rectangle.
  SpriteFrame* getSpriteFrame() const;
  // True when the sprite shows exactly this frame's picture and rectangle.
  bool isFrameDisplayed(const SpriteFrame* frame) const;

  void setFlippedX(bool f) { _flippedX = f; }
  void setFlippedY(bool f) { _flippedY = f; }
  bool isFlippedX() const { return _flippedX; }
  bool isFlippedY() const { return _flippedY; }
  void setBlendMode(BlendMode m) { _blend = m; }
  BlendMode getBlendMode() const { return _blend; }

  void draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity,
            Color3B color) override;

 protected:
  Sprite();

  RefPtr<Texture> _texture;
  Rect _rect;
  // The frame last handed out; let go with the picture it names, so it keeps none alive.
  mutable RefPtr<SpriteFrame> _shownFrame;
  bool _flippedX = false;
  bool _flippedY = false;
  BlendMode _blend = BlendMode::Normal;
};

}  // namespace eng
