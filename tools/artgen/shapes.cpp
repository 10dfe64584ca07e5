/*
 * Computes the signed distances that painting relies on. Each shape function measures one point
 * directly, while DistanceField runs a Shape once per pixel centre and keeps the results, so that
 * repeated neighbour lookups cost only an array read. The shape functions keep no state.
 */
#include "shapes.h"

#include <algorithm>
#include <numbers>

namespace artgen {

float circle(Vec2 p, Vec2 centre, float radius) { return length(p - centre) - radius; }

float ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
  const float k = length(q);
  // At the centre the gradient has no direction, so the nearest outline distance is given
  // directly.
  if (k < 1e-6f) return -std::min(radii.x, radii.y);
  // Scale the normalised distance by the local stretch of the ellipse.
  const Vec2 g{q.x / (radii.x * k), q.y / (radii.y * k)};
  // With radii 4 and 2, the point (6, 0) from the centre has k = 1.5 and a gradient of 0.25,
  // giving 0.5 / 0.25 = 2 pixels.
  return (k - 1.0f) / std::max(length(g), 1e-6f);
}

float capsule(Vec2 p, Vec2 a, Vec2 b, float half_width) {
  const Vec2 pa = p - a;
  const Vec2 ba = b - a;
  // Clamping to the segment rounds the ends. The lower bound on the divisor turns equal end points
  // into a circle.
  const float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f), 0.0f, 1.0f);
  return length(pa - ba * h) - half_width;
}

float bar(Vec2 p, Vec2 a, Vec2 b, float half_width) {
  const float len = length(b - a);
  const Vec2 dir = (b - a) * (1.0f / std::max(len, 1e-6f));
  const Vec2 centre = (a + b) * 0.5f;
  const Vec2 q = p - centre;
  const float along = std::fabs(dot(q, dir)) - len * 0.5f;
  const float across = std::fabs(q.x * dir.y - q.y * dir.x) - half_width;
  const Vec2 outside{std::max(along, 0.0f), std::max(across, 0.0f)};
  return length(outside) + std::min(std::max(along, across), 0.0f);
}

float rounded_box(Vec2 p, Vec2 centre, Vec2 half_size, float radius) {
  // The box is shrunk by the radius and grown again by the final subtraction, which rounds the
  // corners.
  const Vec2 q{std::fabs(p.x - centre.x) - half_size.x + radius,
               std::fabs(p.y - centre.y) - half_size.y + radius};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Neighbouring points, the last and first included, must differ, because each edge is divided by
// its squared length. Distances stay squared until the end.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i];
    const Vec2 w = p - v[i];
    const Vec2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
    d = std::min(d, dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    // Each edge crossed by a horizontal ray flips the sign. An edge counts its end with smaller y
    // but not the other, so a ray through a vertex is not counted twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float arc(Vec2 p, Vec2 centre, float radius, float half_width, float from, float to) {
  const Vec2 q = p - centre;
  float angle = std::atan2(q.y, q.x);
  const float two_pi = 2.0f * std::numbers::pi_v<float>;
  while (angle < from) angle += two_pi;
  while (angle > from + two_pi) angle -= two_pi;
  // The angle now starts at from, so sweeps across the atan2 seam work: for 3 to 4 radians, -3
  // becomes 3.28 and lies inside.
  if (angle <= to) return std::fabs(length(q) - radius) - half_width;
  const Vec2 a{centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)};
  const Vec2 b{centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)};
  return std::min(length(p - a), length(p - b)) - half_width;
}

// k must be above 0. Inputs at least k apart give the plain minimum; equal ones give a - k / 4.
float smooth_unite(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

DistanceField::DistanceField(int width, int height, const Shape& shape)
    : width_(width), height_(height), values_(static_cast<std::size_t>(width) * height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      values_[static_cast<std::size_t>(y) * width + x] =
          shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    }
  }
}

// Repeating the border values lets slope and shadow lookups step outside the area.
float DistanceField::at(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return values_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace artgen
