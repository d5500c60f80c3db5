// Plane geometry and colours in window points (origin bottom-left, y up).
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

// A point or a displacement.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact comparison of both floats, with no tolerance, so two results computed by different
  // routes may differ in the last bit and compare unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

// A width and a height.
struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// An axis-aligned rectangle: origin is the bottom-left corner.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr float getMinX() const { return origin.x; }
  // Takes the size as not negative. With a negative width the maximum falls below the minimum and
  // containsPoint is false for every point.
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  // Edges count as inside.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  constexpr bool intersectsRect(const Rect& r) const {
    // True unless one rectangle lies wholly to one side of the other. The comparisons are strict,
    // so touching counts: one spanning x 0 to 10 and one spanning 10 to 20 intersect if their y
    // ranges also meet.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  constexpr bool operator==(const Rect&) const = default;
};

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  // The defaults are the identity, which is why identity() and a failed inverse() can both return
  // {}.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static constexpr Affine identity() { return {}; }
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this applied after `inner`: result(p) = this(inner(p)).
  constexpr Affine operator*(const Affine& n) const {
    // The order matters. With this moving by tx = 10 and n scaling by 2, the product has a = 2 and
    // tx = 10, so x = 1 goes to 2 and then to 12. The other way round it would give 22.
    return {a * n.a + c * n.b,        b * n.a + d * n.b,        a * n.c + c * n.d,
            b * n.c + d * n.d,        a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
  }
  Affine inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0, cannot be undone. The caller gets
    // the identity then, with no sign that it failed.
    if (det == 0 || !std::isfinite(det)) return {};
    float inv = 1.0f / det;
    // For a scale of 2 with tx = 10, det is 4 and inv is 0.25, so the result has a = 0.5 and tx =
    // -20 * 0.25 = -5. That takes 12 back to 6 - 5 = 1.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
  // Bounding box of a rectangle after the transform.
  Rect applyRect(const Rect& r) const;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
  static constexpr Color3B white() { return {255, 255, 255}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

// Multiply degrees by this to get radians; divide radians by it to go back.
constexpr float DegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace eng
