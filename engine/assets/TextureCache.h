// Pictures by file name, loaded once; a picture found nowhere becomes a magenta placeholder.
#pragma once

#include <string>
#include <unordered_map>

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

  // The stand-in picture: magenta with a darker cross, so a gap in the art shows on screen.
  static Image placeholderImage();

 private:
  std::unordered_map<std::string, RefPtr<Texture>> _textures;
};

}  // namespace eng
