// The gilded pieces around the screen: the corner ornaments, the crest over the title bar and
// the nine-slice frame of the framed buttons.
#include <cmath>
#include <numbers>
#include <vector>

#include "paint.h"
#include "pictures.h"
#include "shapes.h"

namespace artgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A small glowing coal set into the metal.
void paint_coal(Canvas& canvas, Vec2 centre, float radius) {
  const int x0 = static_cast<int>(centre.x - radius - 2);
  const int y0 = static_cast<int>(centre.y - radius - 2);
  const int x1 = static_cast<int>(centre.x + radius + 3);
  const int y1 = static_cast<int>(centre.y + radius + 3);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = circle(p, centre, radius);
      if (d > 0.5f) continue;
      const Vec2 hot = centre + Vec2{-radius * 0.25f, -radius * 0.3f};
      const float t = clamp01(length(p - hot) / (radius * 1.2f));
      Color c = mix(rgb8(255, 218, 150), rgb8(224, 78, 26), smoothstep(0.0f, 0.5f, t));
      c = mix(c, rgb8(96, 22, 8), smoothstep(0.5f, 1.0f, t));
      canvas.blend(x, y, c, clamp01(0.5f - d));
    }
  }
}

float diamond(Vec2 p, Vec2 c, float rx, float ry) {
  return polygon(p, {{c.x - rx, c.y}, {c.x, c.y - ry}, {c.x + rx, c.y}, {c.x, c.y + ry}});
}

// An arm of the corner piece along the top edge (the left one is its mirror on the diagonal).
float corner_arm(Vec2 p) {
  float d = polygon(p, {{14, 8}, {92, 10.5f}, {104, 12}, {92, 13.5f}, {14, 17}});
  d = unite(d, diamond(p, {72, 12}, 6.0f, 5.0f));
  return d;
}

float corner(Vec2 p) {
  const Vec2 swapped{p.y, p.x};
  float d = unite(corner_arm(p), corner_arm(swapped));
  // The boss in the corner: a ring on a square set on its point.
  d = unite(d, diamond(p, {20, 20}, 19.0f, 19.0f));
  d = subtract(d, circle(p, {20, 20}, 9.5f));
  d = unite(d, outline(circle(p, {20, 20}, 9.5f), 1.3f));
  // A quarter ring joining the arms, and a lance tip pointing inwards.
  d = unite(d, arc(p, {12, 12}, 34.0f, 2.0f, 0.1f, kPi * 0.5f - 0.1f));
  d = unite(d, polygon(p, {{27, 39}, {39, 27}, {47, 41}, {58, 58}, {41, 47}}));
  return d;
}

// A feather of the crest's wings: a blade from the shield curving up to a point.
float feather(Vec2 p, float side, float dy, float reach, float thickness, float rise) {
  std::vector<Vec2> upper;
  std::vector<Vec2> lower;
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    const float x = 20.0f + (reach - 20.0f) * t;
    const float y = dy - rise * t * t;
    const float half = thickness * (1.0f - t * 0.9f);
    upper.push_back({132.0f + side * x, y - half});
    lower.push_back({132.0f + side * x, y + half});
  }
  upper.insert(upper.end(), lower.rbegin(), lower.rend());
  return polygon(p, upper);
}

float crest_wing(Vec2 p, float side) {
  float d = feather(p, side, 36.0f, 126.0f, 5.0f, 22.0f);
  d = unite(d, feather(p, side, 50.0f, 104.0f, 4.0f, 12.0f));
  d = unite(d, feather(p, side, 62.0f, 80.0f, 3.2f, 4.0f));
  return d;
}

float crest(Vec2 p) {
  // A shield with a pointed foot, cut out around its coal.
  float d = polygon(
      p, {{108, 14}, {132, 6}, {156, 14}, {156, 46}, {144, 68}, {132, 88}, {120, 68}, {108, 46}});
  d = subtract(d, circle(p, {132, 42}, 12.0f));
  d = unite(d, outline(circle(p, {132, 42}, 12.0f), 1.6f));
  d = unite(d, crest_wing(p, -1.0f));
  d = unite(d, crest_wing(p, 1.0f));
  return d;
}

float button_frame(Vec2 p) {
  // A bevelled band just inside the edge, with a fine line inside it.
  const Vec2 centre{80.0f, 60.0f};
  float d = outline(rounded_box(p, centre, {76.5f, 56.5f}, 7.0f), 2.6f);
  d = unite(d, outline(rounded_box(p, centre, {70.0f, 50.0f}, 3.0f), 0.7f));
  return d;
}

}  // namespace

Canvas draw_corner() {
  Canvas canvas(108, 108, Color{0, 0, 0, 0});
  MetalStyle style;
  style.bevel = 2.4f;
  style.engraving_inset = 2.8f;
  style.engraving_width = 0.5f;
  style.shadow_dx = 1.5f;
  style.shadow_dy = 2.0f;
  style.glow_radius = 5.0f;
  style.glow_strength = 0.25f;
  style.seed = 21;
  paint_metal(canvas, DistanceField(108, 108, corner), style);
  paint_coal(canvas, {20, 20}, 8.2f);
  return canvas;
}

Canvas draw_crest() {
  Canvas canvas(264, 94, Color{0, 0, 0, 0});
  MetalStyle style;
  style.bevel = 2.4f;
  style.engraving_inset = 3.0f;
  style.engraving_width = 0.55f;
  style.glow_radius = 7.0f;
  style.glow_strength = 0.3f;
  style.sheen = 0.3f;
  style.seed = 31;
  paint_metal(canvas, DistanceField(264, 94, crest), style);
  paint_coal(canvas, {132, 42}, 10.6f);
  return canvas;
}

Canvas draw_button_frame() {
  Canvas canvas(160, 120, Color{0, 0, 0, 0});
  // The dark glass inside the frame, flat so that tiling it shows no seams.
  fill_shape(
      canvas,
      [](Vec2 p) {
        return rounded_box(p, {80, 60}, {76.5f, 56.5f}, 7.0f);
      },
      rgb8(18, 13, 11, 0.82f), 0, 0, 160, 120);
  MetalStyle style;
  style.mid = rgb8(150, 108, 54);
  style.bevel = 1.8f;
  style.rim = 0.6f;
  style.shadow_alpha = 0.0f;
  style.grain = 0.0f;
  style.seed = 41;
  paint_metal(canvas, DistanceField(160, 120, button_frame), style);
  return canvas;
}

}  // namespace artgen
