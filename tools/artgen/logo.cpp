// The title emblem: an ember sigil with swept blades over the name cast in gold.
#include <cmath>
#include <numbers>
#include <vector>

#include "letters.h"
#include "paint.h"
#include "pictures.h"
#include "shapes.h"

namespace artgen {

namespace {

// All in canvas pixels. The title spans y = 168 to 242, and the tail of its Q may hang to about
// 257, still clear of the second line at 276.
constexpr int kWidth = 560;
constexpr int kHeight = 365;
const Vec2 kSigil{280.0f, 88.0f};
constexpr float kTitleCap = 74.0f;
constexpr float kTitleTop = 168.0f;
constexpr float kSubCap = 30.0f;
constexpr float kSubTop = 276.0f;

// A star with `points` long rays, radii alternating between outer and inner.
std::vector<Vec2> star(Vec2 centre, int points, float outer_vertical, float outer_side,
                       float inner) {
  std::vector<Vec2> corners;
  const float pi = std::numbers::pi_v<float>;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = -pi / 2.0f + static_cast<float>(i) * pi / static_cast<float>(points);
    float r = inner;
    // Every second ray, beginning with the one pointing up, gets the vertical radius. With four
    // points that is up and down, while left and right get the side radius.
    if (i % 2 == 0) r = (i % 4 == 0) ? outer_vertical : outer_side;
    corners.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
  }
  return corners;
}

// A blade sweeping out from the sigil to one side (side = -1 or 1) and curving up at its tip.
float blade(Vec2 p, float side, float dy, float reach, float thickness, float rise) {
  std::vector<Vec2> upper;
  std::vector<Vec2> lower;
  constexpr int kSteps = 16;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    const float x = 30.0f + (reach - 30.0f) * t;
    // The cubic keeps the blade nearly level at first: halfway out it has risen by only an eighth
    // of `rise`. Subtracting moves it up, as y grows downwards.
    const float y = dy - rise * t * t * t;
    // Tapers to about a fifteenth of `thickness` at the tip; the sine adds a slight belly on the
    // way.
    const float half = thickness * (1.0f - t * 0.92f) * (0.8f + 0.4f * std::sin(t * 3.0f));
    upper.push_back({kSigil.x + side * x, kSigil.y + y - half});
    lower.push_back({kSigil.x + side * x, kSigil.y + y + half});
  }
  // The lower edge is appended backwards, so the outline runs out along the top and back along the
  // bottom. In forward order it would cross itself.
  upper.insert(upper.end(), lower.rbegin(), lower.rend());
  return polygon(p, upper);
}

float sigil(Vec2 p) {
  const auto rays = star(kSigil, 4, 78.0f, 52.0f, 15.0f);
  const auto small_rays = star(kSigil, 8, 36.0f, 36.0f, 22.0f);
  float d = polygon(p, rays);
  d = unite(d, polygon(p, small_rays));
  d = unite(d, outline(circle(p, kSigil, 34.0f), 5.0f));
  // The hole is cut after the stars and the wide ring but before the thin ring on its rim, which
  // would otherwise lose its inner part. The blades start 30 pixels out and so leave the hole
  // open.
  d = subtract(d, circle(p, kSigil, 17.0f));
  d = unite(d, outline(circle(p, kSigil, 17.0f), 2.0f));
  for (float side : {-1.0f, 1.0f}) {
    d = unite(d, blade(p, side, -4.0f, 225.0f, 7.0f, 46.0f));
    d = unite(d, blade(p, side, 14.0f, 160.0f, 4.5f, 22.0f));
  }
  return d;
}

float title(Vec2 p) {
  const float tracking = 0.1f;
  const float width = word_width("QUARNEL", kTitleCap, tracking);
  // The seven letters are 5.44 caps wide, plus six gaps of 0.1: 6.04 * 74 is about 447 pixels, so
  // the line starts near x = 56.5.
  return word_distance(p, "QUARNEL", {(kWidth - width) * 0.5f, kTitleTop}, kTitleCap, tracking);
}

float subtitle(Vec2 p) {
  const float tracking = 0.22f;
  const float width = word_width("OF VORMI", kSubCap, tracking);
  const float left = (kWidth - width) * 0.5f;
  float d = word_distance(p, "OF VORMI", {left, kSubTop}, kSubCap, tracking);
  // Rules on both sides of the line, ending in small diamonds.
  const float y = kSubTop + kSubCap * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    // Measured from the text's edges, so the rules follow a change of wording. With the present
    // text, 219 pixels wide, the right rule runs from 405.5 to 507.5.
    const float inner = kWidth * 0.5f + side * (width * 0.5f + 16.0f);
    const float outer = kWidth * 0.5f + side * (width * 0.5f + 118.0f);
    d = unite(
        d,
        polygon(p, {{inner, y - 1.8f}, {outer, y - 0.6f}, {outer, y + 0.6f}, {inner, y + 1.8f}}));
    d = unite(d, polygon(p, {{outer - 7, y}, {outer, y - 5}, {outer + 7, y}, {outer, y + 5}}));
    d = unite(d, polygon(p, {{inner - 5, y}, {inner, y - 4}, {inner + 5, y}, {inner, y + 4}}));
  }
  return d;
}

// The gem in the middle of the sigil: a smouldering coal with a bright heart.
void paint_gem(Canvas& canvas) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = circle(p, kSigil, 14.5f);
      if (d > 0.5f) continue;
      // Measured from a point up and to the left of the centre, which puts the bright heart
      // off-centre like a highlight.
      const float t = clamp01(length(p - (kSigil + Vec2{-3.0f, -4.0f})) / 16.0f);
      Color c = mix(rgb8(255, 214, 140), rgb8(224, 78, 26), smoothstep(0.0f, 0.55f, t));
      c = mix(c, rgb8(90, 20, 8), smoothstep(0.5f, 1.0f, t));
      canvas.blend(x, y, c, clamp01(0.5f - d));
    }
  }
  paint_light(canvas, kSigil, 10.0f, rgb8(255, 120, 40), 0.35f);
}

}  // namespace

Canvas draw_logo() {
  Canvas canvas(kWidth, kHeight, Color{0, 0, 0, 0});
  MetalStyle emblem;
  emblem.bevel = 3.2f;
  emblem.engraving_inset = 3.6f;
  emblem.glow_radius = 16.0f;
  emblem.glow_strength = 0.35f;
  emblem.seed = 11;
  paint_metal(canvas, DistanceField(kWidth, kHeight, sigil), emblem);
  // Comes after the metal, so that the coal lies over whatever the emblem left in the hole.
  paint_gem(canvas);

  MetalStyle letters;
  letters.bevel = 2.6f;
  letters.glow_radius = 14.0f;
  letters.glow_strength = 0.4f;
  letters.shadow_dx = 2.0f;
  letters.shadow_dy = 3.0f;
  letters.seed = 12;
  paint_metal(canvas, DistanceField(kWidth, kHeight, title), letters);
  // The same style goes on to the smaller line; values not set again, such as the seed and the
  // glow radius, carry over from the title.
  letters.bevel = 1.6f;
  letters.glow_strength = 0.3f;
  letters.shadow_dy = 2.0f;
  paint_metal(canvas, DistanceField(kWidth, kHeight, subtitle), letters);
  return canvas;
}

}  // namespace artgen
