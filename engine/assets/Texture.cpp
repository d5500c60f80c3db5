/*
 * Pairs a shared picture with the size and transparency taken from it at construction, so these
 * stay known when the pixels are dropped. A texture with a path can release its pixels and reads
 * them back when next asked.
 */
#include "engine/assets/Texture.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

// Index 3 is the first pixel's alpha in RGBA order. No picture counts as not transparent.
bool everyPixelTransparent(const Image* image) {
  if (!image || image->empty()) return false;
  const std::size_t bytes = image->rgba.size();
  // Most pictures show a pixel early on: the walk stops at the first one.
  for (std::size_t i = 3; i < bytes; i += 4) {
    if (image->rgba[i] != 0) return false;
  }
  return true;
}

}  // namespace

// The later initialisers read `_image`, not the moved-from parameter, so it must be declared
// before them.
Texture::Texture(std::string name, std::shared_ptr<const Image> image, bool placeholder)
    : _name(std::move(name)),
      _image(std::move(image)),
      _width(_image ? _image->width : 0),
      _height(_image ? _image->height : 0),
      _placeholder(placeholder),
      _fullyTransparent(everyPixelTransparent(_image.get())),
      _atlasSet(TextureCache::getInstance().getAtlasSet()) {}

Texture* Texture::create(const std::string& name, std::shared_ptr<const Image> image,
                         bool placeholder) {
  auto* texture = new Texture(name, std::move(image), placeholder);
  texture->autorelease();
  return texture;
}

Texture* Texture::createFromFile(const std::string& name, const std::string& path,
                                 std::shared_ptr<const Image> image) {
  Texture* texture = create(name, std::move(image));
  texture->_path = path;
  return texture;
}

const Image* Texture::getImage() const {
  if (_image || _path.empty()) return _image.get();
  std::string error;
  std::optional<Image> again = Image::tryLoad(_path, error);
  // Width and height were fixed at construction, so a file of another size is refused. The pixels
  // stay absent and the next call tries again.
  if (!again || again->width != _width || again->height != _height) {
    log("picture %s cannot be read again (%s)", _name.c_str(),
        again ? "its file changed size" : error.c_str());
    return nullptr;
  }
  _image = std::make_shared<const Image>(std::move(*again));
  return _image.get();
}

bool Texture::releasePixels() {
  // Without a path nothing could bring the pixels back, so they are kept.
  if (_path.empty() || !_image) return false;
  _image.reset();
  return true;
}

}  // namespace eng
