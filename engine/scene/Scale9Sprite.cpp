#include "engine/scene/Scale9Sprite.h"

#include "engine/scene/QuadBuilder.h"

namespace eng {

namespace {
// One axis of the slicing: the picture's three bands and the drawn three bands.
struct Bands {
  float src[4];  // picture pixels from the start edge of the rectangle
  float dst[4];  // node points from the start edge
};

Bands slice(float pictureLength, float capStart, float capLength, float drawnLength) {
  if (capLength <= 0 && capStart <= 0) {
    capStart = pictureLength / 3;
    capLength = pictureLength / 3;
  }
  float start = capStart;
  float end = pictureLength - capStart - capLength;
  // Too small for both corners: shrink them alike and drop the centre.
  const float corners = start + end;
  if (corners > drawnLength && corners > 0) {
    const float k = drawnLength / corners;
    start *= k;
    end *= k;
  }
  return {{0, capStart, capStart + capLength, pictureLength},
          {0, start, drawnLength - end, drawnLength}};
}
}  // namespace

Scale9Sprite* Scale9Sprite::create() {
  auto* sprite = new Scale9Sprite();
  sprite->init();
  sprite->autorelease();
  return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
  Scale9Sprite* sprite = create();
  sprite->setTexture(file);
  return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  Scale9Sprite* sprite = create(file);
  sprite->setCapInsets(capInsets);
  return sprite;
}

void Scale9Sprite::setTexture(const std::string& file) {
  const Size preferred = _contentSize;
  Sprite::setTexture(file);
  if (preferred.width > 0 && preferred.height > 0) setContentSize(preferred);
}

void Scale9Sprite::setTexture(Texture* texture) {
  const Size preferred = _contentSize;
  Sprite::setTexture(texture);
  if (preferred.width > 0 && preferred.height > 0) setContentSize(preferred);
}

void Scale9Sprite::draw(RenderQueue& queue, const Affine& nodeToWorld, uint8_t opacity,
                        Color3B color) {
  if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
  const Size pic = _texture->getContentSize();
  if (pic.width <= 0 || pic.height <= 0) return;
  const Bands cols = slice(_rect.size.width, _capInsets.origin.x, _capInsets.size.width,
                           _contentSize.width);
  // Rows count from the picture's top and the node's y goes up: bottom band first.
  const Bands rows = slice(_rect.size.height, _capInsets.origin.y, _capInsets.size.height,
                           _contentSize.height);
  const detail::QuadColor quadColor(color, opacity);
  for (int r = 2; r >= 0; --r) {
    const float y0 = _contentSize.height - rows.dst[r + 1];
    const float y1 = _contentSize.height - rows.dst[r];
    if (y1 - y0 <= 0) continue;
    for (int c = 0; c < 3; ++c) {
      const float x0 = cols.dst[c], x1 = cols.dst[c + 1];
      if (x1 - x0 <= 0) continue;
      const float u0 = (_rect.getMinX() + cols.src[c]) / pic.width;
      const float u1 = (_rect.getMinX() + cols.src[c + 1]) / pic.width;
      const float v0 = (_rect.getMinY() + rows.src[r]) / pic.height;
      const float v1 = (_rect.getMinY() + rows.src[r + 1]) / pic.height;
      detail::addQuad(queue, _texture.get(), nodeToWorld, Rect(x0, y0, x1 - x0, y1 - y0),
                      Rect(u0, v0, u1 - u0, v1 - v0), quadColor, _blend);
    }
  }
}

}  // namespace eng
