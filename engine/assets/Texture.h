// A picture known by its file name: size, CPU pixels, and the renderer's private data.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class Texture : public Ref {
 public:
  // `placeholder` marks the magenta stand-in for a picture found nowhere.
  static Texture* create(const std::string& name, std::shared_ptr<const Image> image,
                         bool placeholder = false);
  // A picture decoded from `path`: once the renderer has its own copy, the decoded pixels may
  // be let go (releasePixels) and are read from the file again if ever needed.
  static Texture* createFromFile(const std::string& name, const std::string& path,
                                 std::shared_ptr<const Image> image);

  const std::string& getName() const { return _name; }
  int getPixelsWide() const { return _width; }
  int getPixelsHigh() const { return _height; }
  Size getContentSize() const { return {float(_width), float(_height)}; }
  // The pixels, decoded again from the file if they were let go; null when there are none.
  const Image* getImage() const;
  bool isPlaceholder() const { return _placeholder; }
  // Every pixel fully transparent: a quad of it draws nothing wherever it is put.
  bool isFullyTransparent() const { return _fullyTransparent; }

  // Drops the decoded pixels of a picture that can read them again from its file (others keep
  // theirs). True when they went.
  bool releasePixels();
  bool hasPixelsInMemory() const { return _image != nullptr; }

  // The screen the picture was last asked for on (see TextureCache::beginAtlasSet): the
  // renderer packs the pictures of one screen together.
  unsigned getAtlasSet() const { return _atlasSet; }
  void setAtlasSet(unsigned set) { _atlasSet = set; }

  // Owned by the renderer: GL texture or atlas page and the picture's place on it.
  struct RenderData {
    unsigned glName = 0;   // 0 = not uploaded yet
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // sub-rectangle on the GL texture (v0 = top row)
    unsigned generation = 0;  // renderer context generation the data belongs to
    unsigned slot = 0;        // which page or texture of the renderer holds it
  };
  RenderData& renderData() { return _renderData; }

 private:
  Texture(std::string name, std::shared_ptr<const Image> image, bool placeholder);
  std::string _name;
  std::string _path;  // empty: the pixels cannot be read again
  mutable std::shared_ptr<const Image> _image;
  int _width = 0, _height = 0;
  bool _placeholder;
  bool _fullyTransparent = false;
  unsigned _atlasSet = 0;
  RenderData _renderData;
};

}  // namespace eng
