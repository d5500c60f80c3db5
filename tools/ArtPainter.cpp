/*
 * Paints a placeholder picture pixel by pixel from a shape test, then puts the label on top. The
 * Shapes table ties each name to its test and to the share of the picture its label may fill.
 * paint() runs the test twice per sample, once for the full shape and once shrunk by the stroke,
 * to tell outline from fill. blendSamples turns the sample counts into one colour, and drawLabel
 * picks a single scale that suits all the lines.
 */
#include "tools/ArtPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "tools/BitmapFont.h"

namespace placeholders {

namespace {

// Whether (x, y) lies inside the shape filling a w x h box shrunk by `inset` pixels all round.
using ShapeTest = bool (*)(float x, float y, float w, float h, float inset);

bool insideRect(float x, float y, float w, float h, float inset) {
  return x >= inset && x <= w - inset && y >= inset && y <= h - inset;
}

bool insideRound(float x, float y, float w, float h, float inset) {
  // Besides rejecting outside points, this keeps the bounds of the clamps below in order when the
  // inset is large, as std::clamp requires.
  if (!insideRect(x, y, w, h, inset)) return false;
  // The radius shrinks with the inset so that inner and outer corners share a centre: in a 100 x
  // 50 box it is 10 at inset 0 and 6 at inset 4, and the centre stays 10 from both edges.
  float radius = std::max(0.0f, std::min(w, h) * 0.2f - inset);
  float cx = std::clamp(x, inset + radius, w - inset - radius);
  float cy = std::clamp(y, inset + radius, h - inset - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool insideEllipse(float x, float y, float w, float h, float inset) {
  float rx = w * 0.5f - inset, ry = h * 0.5f - inset;
  // An inset of half the box or more leaves nothing inside, and the return avoids dividing by
  // zero. With such a stroke the whole shape is outline.
  if (rx <= 0 || ry <= 0) return false;
  float dx = (x - w * 0.5f) / rx, dy = (y - h * 0.5f) / ry;
  return dx * dx + dy * dy <= 1;
}

bool insideCircle(float x, float y, float w, float h, float inset) {
  float r = std::min(w, h) * 0.5f - inset;
  float dx = x - w * 0.5f, dy = y - h * 0.5f;
  return r > 0 && dx * dx + dy * dy <= r * r;
}

bool insideDiamond(float x, float y, float w, float h, float inset) {
  float rx = w * 0.5f - inset, ry = h * 0.5f - inset;
  if (rx <= 0 || ry <= 0) return false;
  // The inset shortens the half-diagonals, so the slanted border is thinner than the stroke: in a
  // square box, 4 pixels of inset give a border about 2.8 wide.
  return std::fabs(x - w * 0.5f) / rx + std::fabs(y - h * 0.5f) / ry <= 1;
}

// Even-odd test: each edge crossed to the right of the point flips the result. j starts at the
// last corner to close the outline, and the first condition skips horizontal edges, whose height
// would be a zero divisor.
bool insidePolygon(float x, float y, const std::vector<float>& xs, const std::vector<float>& ys) {
  bool inside = false;
  for (size_t i = 0, j = xs.size() - 1; i < xs.size(); j = i++) {
    if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i])
      inside = !inside;
  }
  return inside;
}

bool insideTriangle(float x, float y, float w, float h, float inset) {
  // The corners move in by more than the inset because the sides slant: a 100 x 100 box with inset
  // 4 has its apex at (50, 8.8) and its base from 7.2 to 92.8 at y = 96.
  return insidePolygon(x, y, {w * 0.5f, w - inset * 1.8f, inset * 1.8f},
                       {inset * 2.2f, h - inset, h - inset});
}

bool insideStar(float x, float y, float w, float h, float inset) {
  float outer = std::min(w, h) * 0.5f - inset * 2.0f;
  if (outer <= 0) return false;
  float inner = outer * 0.45f;
  std::vector<float> xs, ys;
  for (int i = 0; i < 10; ++i) {
    // Point 0 at the top; image rows grow downwards.
    float angle = -3.14159265f / 2 + float(i) * 3.14159265f / 5;
    // Odd points are the notches between the tips. In a 60 x 60 box without inset, tips lie 30
    // from the centre and notches 13.5.
    float r = i % 2 ? inner : outer;
    xs.push_back(w * 0.5f + r * std::cos(angle));
    ys.push_back(h * 0.5f + r * std::sin(angle));
  }
  return insidePolygon(x, y, xs, ys);
}

// The label box is the share of the picture that stays inside the shape's outline.
struct ShapeEntry {
  std::string_view name;
  ShapeTest test;
  float labelWidth, labelHeight;
};
// Lookup, knowsShape and shapeNames all read this table, so a new shape needs its test and one
// row. The first row is findShape's fallback for unknown names.
constexpr ShapeEntry Shapes[] = {
    {"rect", insideRect, 0.8f, 0.6f},         {"round", insideRound, 0.8f, 0.6f},
    {"circle", insideCircle, 0.65f, 0.45f},   {"ellipse", insideEllipse, 0.65f, 0.45f},
    {"star", insideStar, 0.35f, 0.3f},        {"triangle", insideTriangle, 0.45f, 0.3f},
    {"diamond", insideDiamond, 0.5f, 0.35f},
};

const ShapeEntry& findShape(const std::string& name) {
  for (const ShapeEntry& s : Shapes)
    if (s.name == name) return s;
  return Shapes[0];
}

// Two by two samples per pixel soften the edges without blurring the label.
constexpr float SampleOffsets[] = {0.25f, 0.75f};

eng::Color4B blendSamples(int fillCount, int outlineCount, eng::Color4B fill, eng::Color4B outline) {
  constexpr int Samples = 4;
  // Samples outside the shape count as transparent. Colours are weighted by alpha and divided by
  // it again, so edges fade without darkening: two opaque fill samples of 200 and two outside give
  // channel 200 and alpha 128.
  float alpha = (float(fillCount) * fill.a + float(outlineCount) * outline.a) / Samples;
  if (alpha <= 0) return {0, 0, 0, 0};
  auto channel = [&](uint8_t f, uint8_t o) {
    float premultiplied = (float(fillCount) * f * fill.a + float(outlineCount) * o * outline.a) / Samples;
    return uint8_t(std::lround(std::min(255.0f, premultiplied / alpha)));
  };
  return {channel(fill.r, outline.r), channel(fill.g, outline.g), channel(fill.b, outline.b),
          uint8_t(std::lround(alpha))};
}

std::vector<std::string> splitLines(const std::string& text) {
  // Starts with one line, so the count is never zero, and a trailing '\n' adds an empty last line.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

void drawLabel(eng::Image& image, const PictureSpec& picture, const ShapeEntry& shape) {
  std::vector<std::string> lines = splitLines(picture.label);
  int count = int(lines.size());
  int boxWidth = int(float(image.width) * shape.labelWidth);
  int boxHeight = int(float(image.height) * shape.labelHeight);
  // Each line gets its share of the height, with two font pixels between lines.
  int lineBox = boxHeight * BitmapFont::GlyphHeight / (count * BitmapFont::GlyphHeight + (count - 1) * 2);
  // The smallest fitting scale over all lines is used, so they share one letter size.
  int scale = std::numeric_limits<int>::max();
  for (const std::string& line : lines)
    scale = std::min(scale, BitmapFont::fitScale(line, boxWidth, lineBox));
  int lineStep = (BitmapFont::GlyphHeight + 2) * scale;
  // The last line has no gap below it: two lines at scale 3 step by 27 and fill 54 - 6 = 48
  // pixels.
  int blockHeight = count * lineStep - 2 * scale;
  int top = (image.height - blockHeight) / 2;
  // Without a colour of its own, the label contrasts with the fill, or with the outline when the
  // fill is mostly transparent.
  eng::Color4B color = picture.hasLabelColor ? picture.labelColor
                       : picture.fill.a >= 128 ? ArtPainter::contrastingColor(picture.fill)
                                            : ArtPainter::contrastingColor(picture.outline);
  for (int i = 0; i < count; ++i) {
    // May be negative, since fitScale returns 1 even for text that is too wide; drawText drops the
    // pixels outside.
    int left = (image.width - BitmapFont::textWidth(lines[size_t(i)], scale)) / 2;
    BitmapFont::drawText(image, lines[size_t(i)], left, top + i * lineStep, scale, color);
  }
}

}  // namespace

bool ArtPainter::knowsShape(const std::string& shape) {
  for (const ShapeEntry& s : Shapes)
    if (s.name == shape) return true;
  return false;
}

std::string ArtPainter::shapeNames() {
  std::string names;
  for (const ShapeEntry& s : Shapes) {
    if (!names.empty()) names += ", ";
    names += s.name;
  }
  return names;
}

eng::Color4B ArtPainter::contrastingColor(eng::Color4B fill) {
  float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
  return luminance > 150 ? eng::Color4B{25, 25, 25, 255} : eng::Color4B{255, 255, 255, 255};
}

eng::Image ArtPainter::paint(const PictureSpec& picture) {
  eng::Image image(picture.width, picture.height);
  const ShapeEntry& shape = findShape(picture.shape);
  ShapeTest inside = shape.test;
  float w = float(picture.width), h = float(picture.height);
  // By default a 24th of the shorter side, at least 2 pixels: 64 x 64 gives 3.
  float stroke = picture.outlineWidth > 0 ? float(picture.outlineWidth)
                                       : std::max(2.0f, std::round(std::min(w, h) / 24));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      int fillCount = 0, outlineCount = 0;
      for (float sy : SampleOffsets) {
        for (float sx : SampleOffsets) {
          float px = float(x) + sx, py = float(y) + sy;
          if (!inside(px, py, w, h, 0)) continue;
          if (inside(px, py, w, h, stroke)) ++fillCount;
          else ++outlineCount;
        }
      }
      image.setPixel(x, y, blendSamples(fillCount, outlineCount, picture.fill, picture.outline));
    }
  }
  if (!picture.label.empty()) drawLabel(image, picture, shape);
  return image;
}

}  // namespace placeholders
