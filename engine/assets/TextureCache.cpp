/*
 * Keeps one texture per name in a map of counted references and fills it on demand. A request by
 * name goes to the map first, then to the asset index and the decoder, and a failure in either of
 * those leaves a placeholder in the map. The map holds one reference to each entry, and the sweep
 * at the start of an atlas set relies on this to tell which pictures nobody else uses. The
 * pointers handed out are borrowed, so a caller that keeps one must take its own reference.
 */
#include "engine/assets/TextureCache.h"

#include <cstdlib>

#include "engine/assets/AssetIndex.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr int PlaceholderSide = 64;
constexpr int PlaceholderStroke = 4;
constexpr Color4B PlaceholderFill = {255, 0, 255, 255};
constexpr Color4B PlaceholderCross = {128, 0, 128, 255};
}  // namespace

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

Image TextureCache::placeholderImage() {
  Image image(PlaceholderSide, PlaceholderSide, PlaceholderFill);
  for (int y = 0; y < PlaceholderSide; ++y) {
    for (int x = 0; x < PlaceholderSide; ++x) {
      // With a stroke of 4 the limit is 3, so five pixels per diagonal are darkened: row 10 gets x
      // 8 to 12 and x 51 to 55.
      bool onDiagonal = std::abs(x - y) < PlaceholderStroke / 2 + 1 ||
                        std::abs(x + y - (PlaceholderSide - 1)) < PlaceholderStroke / 2 + 1;
      if (onDiagonal) image.setPixel(x, y, PlaceholderCross);
    }
  }
  return image;
}

Texture* TextureCache::addImage(const std::string& name) {
  if (Texture* known = find(name)) {
    known->setAtlasSet(_atlasSet);
    return known;
  }
  std::optional<std::string> path = AssetIndex::getInstance().find(name);
  if (path) {
    std::string error;
    if (std::optional<Image> image = Image::tryLoad(*path, error)) {
      Texture* texture =
          Texture::createFromFile(name, *path, std::make_shared<const Image>(std::move(*image)));
      _textures[name] = texture;
      return texture;
    }
    log("missing picture %s (%s: %s)", name.c_str(), path->c_str(), error.c_str());
  } else {
    log("missing picture %s", name.c_str());
  }
  // One shared stand-in; caching it under the name keeps the log to one line per name.
  static const auto placeholder = std::make_shared<const Image>(placeholderImage());
  Texture* texture = Texture::create(name, placeholder, true);
  _textures[name] = texture;
  return texture;
}

Texture* TextureCache::addImage(const std::string& name, Image image) {
  Texture* texture = Texture::create(name, std::make_shared<const Image>(std::move(image)));
  // Replaces an entry of the same name; holders of the earlier texture keep that one and do not
  // see the new pixels.
  _textures[name] = texture;
  return texture;
}

// Leaves the atlas set of the picture as it was, unlike addImage.
Texture* TextureCache::find(const std::string& name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeAll() { _textures.clear(); }

void TextureCache::beginAtlasSet() {
  ++_atlasSet;
  for (auto it = _textures.begin(); it != _textures.end();) {
    // The cache's own reference is the last one: no node, frame or animation shows it. A
    // placeholder stays, so that its name is logged missing once, not once per screen.
    if (it->second->getReferenceCount() == 1 && !it->second->isPlaceholder()) {
      // erase gives the next valid iterator, so only the other branch steps forward.
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::texturesOfSet(unsigned set, std::vector<Texture*>& out) const {
  for (const auto& [name, texture] : _textures) {
    // Appends without clearing `out`, so a reused vector must be emptied by the caller.
    if (texture->getAtlasSet() == set) out.push_back(texture.get());
  }
}

}  // namespace eng
