#pragma once

#include <cmath>
#include <functional>
#include <vector>

namespace artgen {

struct Vec2 {
  float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }

// Signed distances in pixels: negative inside, positive outside.
using Shape = std::function<float(Vec2)>;

float circle(Vec2 p, Vec2 centre, float radius);
// An ellipse, approximately (exact on the axes); good enough for anti-aliased edges.
float ellipse(Vec2 p, Vec2 centre, Vec2 radii);
// A stroke from a to b with round ends.
float capsule(Vec2 p, Vec2 a, Vec2 b, float half_width);
// A stroke from a to b with square ends (the ends stop at a and b).
float bar(Vec2 p, Vec2 a, Vec2 b, float half_width);
float rounded_box(Vec2 p, Vec2 centre, Vec2 half_size, float radius);
// A closed polygon, any winding.
float polygon(Vec2 p, const std::vector<Vec2>& points);
// The part of a ring (centre, radius, half width) between two angles (radians, y down).
float arc(Vec2 p, Vec2 centre, float radius, float half_width, float from, float to);

inline float unite(float a, float b) { return std::fmin(a, b); }
inline float subtract(float a, float b) { return std::fmax(a, -b); }
inline float intersect(float a, float b) { return std::fmax(a, b); }
inline float outline(float d, float half_width) { return std::fabs(d) - half_width; }
float smooth_unite(float a, float b, float k);

// Distances sampled at every pixel centre of a width x height area.
class DistanceField {
 public:
  DistanceField(int width, int height, const Shape& shape);
  int width() const { return width_; }
  int height() const { return height_; }
  // Clamped at the borders.
  float at(int x, int y) const;

 private:
  int width_;
  int height_;
  std::vector<float> values_;
};

}  // namespace artgen
