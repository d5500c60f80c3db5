// A nine-slice sprite: the corners keep their size, the edges and the centre stretch.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace eng {

class Scale9Sprite : public Sprite {
 public:
  static Scale9Sprite* create();
  static Scale9Sprite* create(const std::string& file);
  // `capInsets` is the stretchable centre, in pixels from the top-left of the sprite's
  // rectangle on the picture (the whole picture unless a rectangle was set).
  static Scale9Sprite* create(const std::string& file, const Rect& capInsets);

  // The drawn size; the picture's own size until set.
  void setPreferredSize(const Size& size) { setContentSize(size); }
  Size getPreferredSize() const { return getContentSize(); }
  // An empty rectangle means the middle third of the picture each way.
  void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
  const Rect& getCapInsets() const { return _capInsets; }

  void setTexture(const std::string& file) override;
  void setTexture(Texture* texture) override;
  void draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity,
            Color3B color) override;

 protected:
  Scale9Sprite() = default;

 private:
  Rect _capInsets;
};

}  // namespace eng
