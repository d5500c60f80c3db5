#include "engine/assets/Texture.h"

namespace eng {

Texture* Texture::create(const std::string& name, std::shared_ptr<const Image> image,
                         bool placeholder) {
  auto* texture = new Texture(name, std::move(image), placeholder);
  texture->autorelease();
  return texture;
}

}  // namespace eng
