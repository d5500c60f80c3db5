// Paints one placeholder picture: a shape with fill and outline and a centred text label.
#pragma once

#include <map>
#include <string>

#include "engine/assets/Image.h"

namespace placeholders {

struct PictureSpec {
  std::string name;  // bare file name, e.g. "begin3.png"
  int width = 64, height = 64;
  std::string shape = "rect";
  eng::Color4B fill = {200, 200, 200, 255};
  eng::Color4B outline = {60, 60, 60, 255};
  int outlineWidth = 0;  // 0 = chosen from the picture's size
  std::string label;     // may hold '\n' for several lines
  bool hasLabelColor = false;
  eng::Color4B labelColor;
  // A drawing under assets/art/svg to draw the picture from instead of painting it (empty: the
  // drawing named like the picture, if there is one), and the values its {{placeholders}} take.
  std::string svg;
  std::map<std::string, std::string> params;
};

class ArtPainter {
 public:
  static bool knowsShape(const std::string& shape);
  // Comma-separated list of the shape names, for error messages and the manifest's README.
  static std::string shapeNames();
  static eng::Image paint(const PictureSpec& picture);
  // Black or white, whichever reads better on the fill.
  static eng::Color4B contrastingColor(eng::Color4B fill);
};

}  // namespace placeholders
