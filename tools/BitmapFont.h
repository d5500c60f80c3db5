// A built-in 5x7 pixel font (A-Z, 0-9 and common signs) for the labels of placeholder art.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Image.h"

namespace placeholders {

class BitmapFont {
 public:
  static constexpr int GlyphWidth = 5;
  static constexpr int GlyphHeight = 7;
  static constexpr int Advance = GlyphWidth + 1;  // one empty column between letters

  // Seven rows, top first; bit 4 is the left column. Lower case reads as upper case and a
  // character the font lacks as '?'.
  static const uint8_t* glyphRows(char c);
  // Width in pixels of one line of text drawn at an integer scale.
  static int textWidth(const std::string& text, int scale);
  // The largest integer scale at which the text fits the box; 1 when even that does not fit.
  static int fitScale(const std::string& text, int boxWidth, int boxHeight);
  // Draws one line with its top-left corner at (left, top); pixels outside the image are dropped.
  static void drawText(eng::Image& image, const std::string& text, int left, int top, int scale,
                       eng::Color4B color);
};

}  // namespace placeholders
