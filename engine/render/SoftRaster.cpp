#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/PixelMath.h"

namespace eng::detail {

namespace {

// Corners are snapped to 1/256 of a pixel before coverage is decided, as the GPU's rasteriser
// snaps them; coverage sums then stay exact in 64-bit integers.
constexpr int64_t Subpixel = 256;
constexpr int64_t HalfPixel = Subpixel / 2;
// Corners further out are pulled in: such a quad covers the whole picture either way.
constexpr double FarCoordinate = double(1 << 20);
// A pixel centre on a horizontal edge belongs to the triangle below that edge (y runs up);
// on a vertical edge, to the triangle right of it. So a shared edge is drawn once.
constexpr bool UpperEdgeOwns = false;
// Texture coordinates are taken to 1/256 of a texel, as the GPU's linear filter takes them.
constexpr double FilterSteps = 256.0;
// Bias that turns truncation into flooring for coordinates within FarCoordinate.
constexpr double FloorBias = double(int64_t(1) << 40);

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// To 1/256 of a texel, rounded to the nearest step.
inline int64_t toFilterSteps(double texels) {
  const double clamped = std::clamp(texels, -FarCoordinate, FarCoordinate);
  return int64_t(clamped * FilterSteps + (0.5 + FloorBias)) - int64_t(FloorBias);
}

struct Texel {
  unsigned r, g, b, a;
  bool blank() const { return (r | g | b | a) == 0; }
};

// Premultiplied as the upload to the GPU premultiplies it.
inline Texel fetchRow(const uint8_t* row, int x) {
  const uint8_t* s = row + size_t(x) * 4;
  const unsigned a = s[3];
  if (a == 255) return {s[0], s[1], s[2], 255};
  if (a == 0) return {0, 0, 0, 0};
  return {mul255(s[0], a), mul255(s[1], a), mul255(s[2], a), a};
}

inline Texel fetch(const uint8_t* rgba, int width, int x, int y) {
  return fetchRow(rgba + size_t(y) * size_t(width) * 4, x);
}

inline Texel lerp(const Texel& p, const Texel& q, unsigned w) {  // w of 256 towards q
  const unsigned k = 256 - w;
  return {p.r * k + q.r * w, p.g * k + q.g * w, p.b * k + q.b * w, p.a * k + q.a * w};
}

inline int clampIndex(int64_t i, int last) { return int(std::clamp<int64_t>(i, 0, last)); }

// Linear filtering at (S, T) in 1/256 texel with texel centres on whole multiples; beyond the
// picture's edge its edge texels repeat.
inline Texel sample(const SoftPicture& p, int64_t s, int64_t t) {
  const int64_t xi = s >> 8, yi = t >> 8;
  const unsigned wx = unsigned(s & 255), wy = unsigned(t & 255);
  const int lastX = p.width - 1, lastY = p.height - 1;
  const int xa = clampIndex(xi, lastX), ya = clampIndex(yi, lastY);
  if (wx == 0 && wy == 0) return fetch(p.rgba, p.width, xa, ya);
  const int xb = clampIndex(xi + 1, lastX), yb = clampIndex(yi + 1, lastY);
  if (wy == 0) {
    const Texel m = lerp(fetch(p.rgba, p.width, xa, ya), fetch(p.rgba, p.width, xb, ya), wx);
    return {(m.r + 128) >> 8, (m.g + 128) >> 8, (m.b + 128) >> 8, (m.a + 128) >> 8};
  }
  if (wx == 0) {
    const Texel m = lerp(fetch(p.rgba, p.width, xa, ya), fetch(p.rgba, p.width, xa, yb), wy);
    return {(m.r + 128) >> 8, (m.g + 128) >> 8, (m.b + 128) >> 8, (m.a + 128) >> 8};
  }
  const Texel top = lerp(fetch(p.rgba, p.width, xa, ya), fetch(p.rgba, p.width, xb, ya), wx);
  const Texel bottom = lerp(fetch(p.rgba, p.width, xa, yb), fetch(p.rgba, p.width, xb, yb), wx);
  const Texel m = lerp(top, bottom, wy);
  return {(m.r + 32768) >> 16, (m.g + 32768) >> 16, (m.b + 32768) >> 16, (m.a + 32768) >> 16};
}

// Premultiplied source over the pixel (ONE, ONE_MINUS_SRC_ALPHA) or added to it (ONE, ONE).
inline void blendInto(uint8_t* d, const Texel& f, BlendMode blend) {
  if (blend == BlendMode::Additive) {
    d[0] = uint8_t(std::min(255u, d[0] + f.r));
    d[1] = uint8_t(std::min(255u, d[1] + f.g));
    d[2] = uint8_t(std::min(255u, d[2] + f.b));
    d[3] = uint8_t(std::min(255u, d[3] + f.a));
  } else if (f.a == 255) {
    d[0] = uint8_t(std::min(255u, f.r));
    d[1] = uint8_t(std::min(255u, f.g));
    d[2] = uint8_t(std::min(255u, f.b));
    d[3] = 255;
  } else {
    const unsigned k = 255 - f.a;
    d[0] = uint8_t(std::min(255u, f.r + mul255(d[0], k)));
    d[1] = uint8_t(std::min(255u, f.g + mul255(d[1], k)));
    d[2] = uint8_t(std::min(255u, f.b + mul255(d[2], k)));
    d[3] = uint8_t(std::min(255u, f.a + mul255(d[3], k)));
  }
}

// How a quad's (or one of its triangles') attributes vary over the picture: each is
// c + x * dx + y * dy at the pixel centre (x, y) in pixels.
struct Plane {
  double c = 0, dx = 0, dy = 0;
  double at(double x, double y) const { return c + dx * x + dy * y; }
};

struct Shading {
  bool textured = false;
  Plane s, t;  // texel coordinates, texel centres on whole numbers
  bool flat = true;
  unsigned colour[4] = {255, 255, 255, 255};  // premultiplied, when flat
  Plane channel[4];                           // 0..255, when not flat
};

Plane planeThrough(const double (&x)[3], const double (&y)[3], const double (&f)[3],
                   double det) {
  Plane p;
  p.dx = ((f[1] - f[0]) * (y[2] - y[0]) - (f[2] - f[0]) * (y[1] - y[0])) / det;
  p.dy = ((f[2] - f[0]) * (x[1] - x[0]) - (f[1] - f[0]) * (x[2] - x[0])) / det;
  p.c = f[0] - p.dx * x[0] - p.dy * y[0];
  return p;
}

bool sameColour(const Vertex& a, const Vertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The common row: a picture's texels on a row of constant texture height (an upright quad), in
// colour, one colour over the quad. The same sums as sample() and paintSpan(), with what is
// constant along the row taken out of the loop.
template <bool Modulate, BlendMode Blend>
void paintPictureRow(uint8_t* dst, const uint8_t* stencil, const SoftState& state,
                     const SoftPicture& picture, const Shading& sh, int count, double s,
                     int64_t t, int exactStep, int64_t firstS) {
  const int lastX = picture.width - 1, lastY = picture.height - 1;
  const int64_t yi = t >> 8;
  const unsigned wy = unsigned(t & 255);
  const size_t stride = size_t(picture.width) * 4;
  const uint8_t* rowA = picture.rgba + size_t(clampIndex(yi, lastY)) * stride;
  const uint8_t* rowB = picture.rgba + size_t(clampIndex(yi + 1, lastY)) * stride;
  const double ds = sh.s.dx;
  int64_t exactS = firstS;
  const int64_t lastS = firstS + int64_t(exactStep) * 256 * (count - 1);
  if (exactStep && wy == 0 && std::min(firstS, lastS) >= 0 &&
      std::max(firstS, lastS) <= int64_t(lastX) * 256) {
    // Texel for pixel: the picture copied, premultiplied and blended on the way.
    const uint8_t* src = rowA + size_t(firstS >> 8) * 4;
    const std::ptrdiff_t step = std::ptrdiff_t(exactStep) * 4;
    for (int i = 0; i < count; ++i, dst += 4, src += step) {
      const unsigned a = src[3];
      if (a == 0) continue;
      if (state.testMask && (stencil[i] & state.testMask) != state.testRef) continue;
      if (!Modulate && a == 255 && Blend == BlendMode::Normal) {
        std::memcpy(dst, src, 4);
        continue;
      }
      Texel f = a == 255 ? Texel{src[0], src[1], src[2], 255}
                         : Texel{mul255(src[0], a), mul255(src[1], a), mul255(src[2], a), a};
      if (Modulate) {
        f = {mul255(f.r, sh.colour[0]), mul255(f.g, sh.colour[1]), mul255(f.b, sh.colour[2]),
             mul255(f.a, sh.colour[3])};
        if (f.blank()) continue;
      }
      blendInto(dst, f, Blend);
    }
    return;
  }
  for (int i = 0; i < count; ++i, dst += 4, s += ds, exactS += exactStep * 256) {
    if (state.testMask && (stencil[i] & state.testMask) != state.testRef) continue;
    const int64_t steps = exactStep ? exactS : toFilterSteps(s);
    const int64_t xi = steps >> 8;
    const unsigned wx = unsigned(steps & 255);
    const int xa = clampIndex(xi, lastX);
    Texel f;
    if (wx == 0) {
      f = fetchRow(rowA, xa);
      if (wy != 0) {
        const Texel m = lerp(f, fetchRow(rowB, xa), wy);
        f = {(m.r + 128) >> 8, (m.g + 128) >> 8, (m.b + 128) >> 8, (m.a + 128) >> 8};
      }
    } else {
      const int xb = clampIndex(xi + 1, lastX);
      if (wy == 0) {
        const Texel m = lerp(fetchRow(rowA, xa), fetchRow(rowA, xb), wx);
        f = {(m.r + 128) >> 8, (m.g + 128) >> 8, (m.b + 128) >> 8, (m.a + 128) >> 8};
      } else {
        const Texel top = lerp(fetchRow(rowA, xa), fetchRow(rowA, xb), wx);
        const Texel bottom = lerp(fetchRow(rowB, xa), fetchRow(rowB, xb), wx);
        const Texel m = lerp(top, bottom, wy);
        f = {(m.r + 32768) >> 16, (m.g + 32768) >> 16, (m.b + 32768) >> 16,
             (m.a + 32768) >> 16};
      }
    }
    if (f.blank()) continue;
    if (Modulate) {
      f = {mul255(f.r, sh.colour[0]), mul255(f.g, sh.colour[1]), mul255(f.b, sh.colour[2]),
           mul255(f.a, sh.colour[3])};
      if (f.blank()) continue;
    }
    blendInto(dst, f, Blend);
  }
}

// Draws the pixels [xa, xb) of row y. `exactStep` (+1 or -1, 0 for none): the texel coordinate
// steps by whole texels from `firstS` across the row, so it is never recomputed.
void paintSpan(SoftSurface& surface, const SoftState& state, const SoftPicture& picture,
               const Shading& sh, int y, int xa, int xb, int exactStep, int64_t firstS) {
  const size_t row = size_t(y) * size_t(surface.width);
  uint8_t* dst = surface.colour.data() + (row + size_t(xa)) * 4;
  uint8_t* stencil = surface.stencil.data() + row + size_t(xa);
  const double py = y + 0.5;
  const double sRow = sh.s.c + sh.s.dy * py, tRow = sh.t.c + sh.t.dy * py;
  const bool tConstant = sh.t.dx == 0.0;
  const int64_t rowT = toFilterSteps(tRow + sh.t.dx * (xa + 0.5));
  const bool masking = state.writeBit != 0;
  if (sh.textured && sh.flat && !masking && tConstant) {
    const bool white = sh.colour[0] == 255 && sh.colour[1] == 255 && sh.colour[2] == 255 &&
                       sh.colour[3] == 255;
    const double s = sRow + sh.s.dx * (xa + 0.5);
    const int count = xb - xa;
    auto row = white ? (state.blend == BlendMode::Additive
                            ? paintPictureRow<false, BlendMode::Additive>
                            : paintPictureRow<false, BlendMode::Normal>)
                     : (state.blend == BlendMode::Additive
                            ? paintPictureRow<true, BlendMode::Additive>
                            : paintPictureRow<true, BlendMode::Normal>);
    row(dst, stencil, state, picture, sh, count, s, rowT, exactStep, firstS);
    return;
  }
  const bool needsSample = sh.textured && (!masking || state.alphaTest);
  int64_t exactS = firstS;
  for (int x = xa; x < xb; ++x, dst += 4, ++stencil, exactS += exactStep * 256) {
    if (state.testMask && (*stencil & state.testMask) != state.testRef) continue;
    Texel f{255, 255, 255, 255};
    if (needsSample) {
      const double px = x + 0.5;
      const int64_t s = exactStep ? exactS : toFilterSteps(sRow + sh.s.dx * px);
      const int64_t t = tConstant ? rowT : toFilterSteps(tRow + sh.t.dx * px);
      f = sample(picture, s, t);
    }
    if (masking && !state.alphaTest) {
      *stencil |= state.writeBit;
      continue;
    }
    float alpha = 0;  // the fragment's alpha before it is stored, for the mask's test
    if (sh.flat) {
      if (masking) alpha = float(f.a) * float(sh.colour[3]) * (1.0f / 65025.0f);
      f = {mul255(f.r, sh.colour[0]), mul255(f.g, sh.colour[1]), mul255(f.b, sh.colour[2]),
           mul255(f.a, sh.colour[3])};
    } else {
      const double px = x + 0.5;
      double c[4];
      for (int i = 0; i < 4; ++i) c[i] = std::clamp(sh.channel[i].at(px, py), 0.0, 255.0);
      if (masking) alpha = float(f.a * c[3] * (1.0 / 65025.0));
      f = {unsigned(f.r * c[0] / 255.0 + 0.5), unsigned(f.g * c[1] / 255.0 + 0.5),
           unsigned(f.b * c[2] / 255.0 + 0.5), unsigned(f.a * c[3] / 255.0 + 0.5)};
    }
    if (masking) {
      if (alpha > state.threshold) *stencil |= state.writeBit;
      continue;
    }
    if (f.blank()) continue;
    blendInto(dst, f, state.blend);
  }
}

struct Snapped {
  int64_t x, y;
};

Snapped snap(const Vertex& v) {
  return {toFilterSteps(double(v.x)), toFilterSteps(double(v.y))};  // same 1/256 steps
}

void paintTriangle(SoftSurface& surface, const SoftState& state, const SoftPicture& picture,
                   const Vertex& a, const Vertex& b, const Vertex& c, bool flat,
                   const unsigned (&colour)[4]) {
  Snapped p[3] = {snap(a), snap(b), snap(c)};
  const Vertex* corner[3] = {&a, &b, &c};
  int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (area == 0) return;
  if (area < 0) {  // counter-clockwise from here on
    std::swap(p[1], p[2]);
    std::swap(corner[1], corner[2]);
  }
  const double xs[3] = {corner[0]->x, corner[1]->x, corner[2]->x};
  const double ys[3] = {corner[0]->y, corner[1]->y, corner[2]->y};
  const double det = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
  if (det == 0.0 || !std::isfinite(det)) return;

  Shading sh;
  sh.textured = picture.rgba != nullptr;
  if (sh.textured) {
    const double su[3] = {corner[0]->u * double(picture.width) - 0.5,
                          corner[1]->u * double(picture.width) - 0.5,
                          corner[2]->u * double(picture.width) - 0.5};
    const double tv[3] = {corner[0]->v * double(picture.height) - 0.5,
                          corner[1]->v * double(picture.height) - 0.5,
                          corner[2]->v * double(picture.height) - 0.5};
    sh.s = planeThrough(xs, ys, su, det);
    sh.t = planeThrough(xs, ys, tv, det);
  }
  sh.flat = flat;
  std::copy(colour, colour + 4, sh.colour);
  if (!flat) {
    for (int i = 0; i < 4; ++i) {
      auto channel = [&](const Vertex& v) {
        const uint8_t rgba[4] = {v.r, v.g, v.b, v.a};
        return double(rgba[i]);
      };
      const double f[3] = {channel(*corner[0]), channel(*corner[1]), channel(*corner[2])};
      sh.channel[i] = planeThrough(xs, ys, f, det);
    }
  }

  struct Edge {
    int64_t dx, dy, ax, ay, owned;
  };
  Edge edges[3];
  for (int i = 0; i < 3; ++i) {
    const Snapped& from = p[i];
    const Snapped& to = p[(i + 1) % 3];
    const int64_t dx = to.x - from.x, dy = to.y - from.y;
    const bool owned = dy < 0 || (dy == 0 && (UpperEdgeOwns ? dx < 0 : dx > 0));
    edges[i] = {dx, dy, from.x, from.y, owned ? 0 : 1};
  }
  const int64_t minY = std::min({p[0].y, p[1].y, p[2].y});
  const int64_t maxY = std::max({p[0].y, p[1].y, p[2].y});
  const int rowFrom = int(std::max<int64_t>(state.y0, ceilDiv(minY - HalfPixel, Subpixel)));
  const int rowTo = int(std::min<int64_t>(state.y1, floorDiv(maxY - HalfPixel, Subpixel) + 1));
  for (int y = rowFrom; y < rowTo; ++y) {
    const int64_t py = int64_t(y) * Subpixel + HalfPixel;
    int64_t from = state.x0, to = state.x1;
    for (const Edge& e : edges) {
      // The edge's function at pixel i of the row is k - 256 * dy * i; it must not be negative
      // (nor zero on an edge that does not own its centres).
      const int64_t k = e.dx * (py - e.ay) - e.dy * (HalfPixel - e.ax) - e.owned;
      if (e.dy == 0) {
        if (k < 0) from = to;
      } else if (e.dy > 0) {
        to = std::min(to, floorDiv(k, Subpixel * e.dy) + 1);
      } else {
        from = std::max(from, ceilDiv(-k, -Subpixel * e.dy));
      }
    }
    if (from < to) paintSpan(surface, state, picture, sh, y, int(from), int(to), 0, 0);
  }
}

// An upright rectangle whose texture runs along its sides: rows and columns found at once,
// and where a row steps by whole texels it copies them.
bool paintRectangle(SoftSurface& surface, const SoftState& state, const SoftPicture& picture,
                    const Vertex (&v)[4], const unsigned (&colour)[4]) {
  const Vertex &bl = v[0], &br = v[1], &tl = v[2], &tr = v[3];
  if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x) return false;
  if (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v) return false;
  if (bl.x == br.x || bl.y == tl.y) return true;  // covers nothing
  const Snapped a = snap(bl), b = snap(tr);
  const int64_t left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const int64_t bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
  // Left edges own their centres; of the horizontal ones, as in the triangles.
  const int64_t colFrom = std::max<int64_t>(state.x0, ceilDiv(left - HalfPixel, Subpixel));
  const int64_t colTo = std::min<int64_t>(state.x1, ceilDiv(right - HalfPixel, Subpixel));
  int64_t rowFrom, rowTo;
  if (UpperEdgeOwns) {
    rowFrom = floorDiv(bottom - HalfPixel, Subpixel) + 1;
    rowTo = floorDiv(top - HalfPixel, Subpixel) + 1;
  } else {
    rowFrom = ceilDiv(bottom - HalfPixel, Subpixel);
    rowTo = ceilDiv(top - HalfPixel, Subpixel);
  }
  rowFrom = std::max<int64_t>(rowFrom, state.y0);
  rowTo = std::min<int64_t>(rowTo, state.y1);
  if (colFrom >= colTo || rowFrom >= rowTo) return true;

  Shading sh;
  sh.textured = picture.rgba != nullptr;
  std::copy(colour, colour + 4, sh.colour);
  int exactStep = 0;
  int64_t firstS = 0;
  if (sh.textured) {
    const double w = picture.width, h = picture.height;
    const double dsdx = (double(br.u) - bl.u) * w / (double(br.x) - bl.x);
    sh.s = {bl.u * w - 0.5 - dsdx * bl.x, dsdx, 0};
    const double dtdy = (double(tl.v) - bl.v) * h / (double(tl.y) - bl.y);
    sh.t = {bl.v * h - 0.5 - dtdy * bl.y, 0, dtdy};
    // Whole texels from pixel to pixel, landing on texel centres all along the row.
    const double first = sh.s.at(double(colFrom) + 0.5, 0);
    const double span = double(colTo - colFrom);
    const int step = dsdx > 0 ? 1 : -1;
    const int64_t firstSteps = toFilterSteps(first);
    if (std::abs(std::abs(dsdx) - 1.0) * span < 1.0 / 1024 && (firstSteps & 255) == 0 &&
        std::abs(first * FilterSteps - double(firstSteps)) < 0.25) {
      exactStep = step;
      firstS = firstSteps;
    }
  }
  for (int64_t y = rowFrom; y < rowTo; ++y) {
    paintSpan(surface, state, picture, sh, int(y), int(colFrom), int(colTo), exactStep, firstS);
  }
  return true;
}

}  // namespace

void SoftSurface::resize(int w, int h) {
  const size_t pixels = size_t(w) * size_t(h);
  colour.resize(pixels * 4);
  stencil.resize(pixels);
  width = w;
  height = h;
}

void SoftSurface::clear(const uint8_t (&premultiplied)[4], int y0, int y1) {
  const size_t from = size_t(y0) * size_t(width), to = size_t(y1) * size_t(width);
  uint8_t* d = colour.data() + from * 4;
  if ((premultiplied[0] | premultiplied[1] | premultiplied[2] | premultiplied[3]) == 0) {
    std::memset(d, 0, (to - from) * 4);
  } else {
    for (size_t i = from; i < to; ++i, d += 4) std::memcpy(d, premultiplied, 4);
  }
}

void SoftSurface::clearStencil(int y0, int y1) {
  std::memset(stencil.data() + size_t(y0) * size_t(width), 0, size_t(y1 - y0) * size_t(width));
}

void SoftSurface::clearStencilBit(uint8_t bit, int y0, int y1) {
  const uint8_t keep = uint8_t(~bit);
  uint8_t* s = stencil.data() + size_t(y0) * size_t(width);
  for (size_t i = 0, n = size_t(y1 - y0) * size_t(width); i < n; ++i) s[i] &= keep;
}

void paintQuad(SoftSurface& surface, const SoftState& state, const SoftPicture& picture,
               const Vertex (&v)[4]) {
  if (state.x0 >= state.x1 || state.y0 >= state.y1) return;
  for (const Vertex& corner : v) {
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.u) ||
        !std::isfinite(corner.v)) {
      return;
    }
  }
  const bool flat = sameColour(v[0], v[1]) && sameColour(v[0], v[2]) && sameColour(v[0], v[3]);
  const unsigned colour[4] = {v[0].r, v[0].g, v[0].b, v[0].a};
  if (flat && paintRectangle(surface, state, picture, v, colour)) return;
  // Corners bl, br, tl, tr: the triangles bl-br-tl and tl-br-tr.
  paintTriangle(surface, state, picture, v[0], v[1], v[2], flat, colour);
  paintTriangle(surface, state, picture, v[2], v[1], v[3], flat, colour);
}

void compositeLayer(SoftSurface& surface, const SoftState& state, const SoftSurface& layer,
                    uint8_t opacity) {
  const int x0 = std::max(state.x0, 0), x1 = std::min({state.x1, surface.width, layer.width});
  const int y0 = std::max(state.y0, 0), y1 = std::min({state.y1, surface.height, layer.height});
  for (int y = y0; y < y1; ++y) {
    const size_t row = size_t(y) * size_t(surface.width);
    const uint8_t* src = layer.colour.data() + (size_t(y) * size_t(layer.width) + size_t(x0)) * 4;
    uint8_t* dst = surface.colour.data() + (row + size_t(x0)) * 4;
    const uint8_t* stencil = surface.stencil.data() + row + size_t(x0);
    for (int x = x0; x < x1; ++x, src += 4, dst += 4, ++stencil) {
      if (state.testMask && (*stencil & state.testMask) != state.testRef) continue;
      Texel f{src[0], src[1], src[2], src[3]};
      if (opacity != 255) {
        f = {mul255(f.r, opacity), mul255(f.g, opacity), mul255(f.b, opacity),
             mul255(f.a, opacity)};
      }
      if (f.blank()) continue;
      blendInto(dst, f, BlendMode::Normal);
    }
  }
}

}  // namespace eng::detail
