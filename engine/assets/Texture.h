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

  const std::string& getName() const { return _name; }
  int getPixelsWide() const { return _image ? _image->width : 0; }
  int getPixelsHigh() const { return _image ? _image->height : 0; }
  Size getContentSize() const { return {float(getPixelsWide()), float(getPixelsHigh())}; }
  const Image* getImage() const { return _image.get(); }
  bool isPlaceholder() const { return _placeholder; }

  // Owned by the renderer: GL texture or atlas page and the picture's place on it.
  struct RenderData {
    unsigned glName = 0;   // 0 = not uploaded yet
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // sub-rectangle on the GL texture (v0 = top row)
    unsigned generation = 0;  // renderer context generation the data belongs to
  };
  RenderData& renderData() { return _renderData; }

 private:
  Texture(std::string name, std::shared_ptr<const Image> image, bool placeholder)
      : _name(std::move(name)), _image(std::move(image)), _placeholder(placeholder) {}
  std::string _name;
  std::shared_ptr<const Image> _image;
  bool _placeholder;
  RenderData _renderData;
};

}  // namespace eng
