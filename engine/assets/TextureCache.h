// Pictures by file name, loaded once; a picture found nowhere becomes a magenta placeholder.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"

namespace eng {

class TextureCache {
 public:
  static TextureCache& getInstance();

  // Never null. A name that no asset holds, or a file that does not decode, logs one line
  // ("missing picture NAME") the first time and gives a magenta placeholder texture.
  Texture* addImage(const std::string& name);
  // Registers pixels under a name (tests, generated pictures, captured screens).
  Texture* addImage(const std::string& name, Image image);
  Texture* find(const std::string& name) const;
  void removeAll();

  // A new screen is being built: the pictures asked for from now on are its own (the renderer
  // packs them onto atlas pages of their own and lets the older screens' pages go once they are
  // no longer drawn). Pictures nothing holds any more leave the cache here, so a screen's
  // pixels go with it.
  void beginAtlasSet();
  unsigned getAtlasSet() const { return _atlasSet; }
  // The cached pictures last asked for on `set`, in no particular order.
  void texturesOfSet(unsigned set, std::vector<Texture*>& out) const;
  std::size_t size() const { return _textures.size(); }

  // The stand-in picture: magenta with a darker cross, so a gap in the art shows on screen.
  static Image placeholderImage();

 private:
  std::unordered_map<std::string, RefPtr<Texture>> _textures;
  unsigned _atlasSet = 0;
};

}  // namespace eng
