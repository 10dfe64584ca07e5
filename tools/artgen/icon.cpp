// The window and program icon: the ember sigil of the title emblem on a dark, framed tile.
#include <cmath>
#include <numbers>
#include <vector>

#include "paint.h"
#include "pictures.h"
#include "shapes.h"

namespace artgen {

namespace {

// Eight corners in steps of 45 degrees, starting straight up because y grows downwards. Odd
// corners take the inner radius; of the tips, i = 0 and 4 (up and down) take `vertical`, i = 2 and
// 6 take `side`.
std::vector<Vec2> four_point_star(Vec2 c, float vertical, float side, float inner) {
  const float pi = std::numbers::pi_v<float>;
  std::vector<Vec2> corners;
  for (int i = 0; i < 8; ++i) {
    const float angle = -pi / 2.0f + static_cast<float>(i) * pi / 4.0f;
    float r = inner;
    if (i % 2 == 0) r = (i % 4 == 0) ? vertical : side;
    corners.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
  }
  return corners;
}

void paint_tile(Canvas& canvas) {
  const float size = static_cast<float>(canvas.width());
  const Vec2 centre{size * 0.5f, size * 0.5f};
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // The gradient ends at 0.62 of the size, between the middle of an edge (0.5) and a corner
      // (about 0.71), so the corners settle into the flat dark colour.
      const float t = clamp01(length(p - centre) / (size * 0.62f));
      canvas.at(x, y) = mix(rgb8(92, 30, 12), rgb8(14, 11, 10), smoothstep(0.0f, 1.0f, t));
    }
  }
}

}  // namespace

Canvas draw_icon(int size) {
  Canvas canvas(size, size, rgb8(14, 11, 10));
  paint_tile(canvas);
  // All lengths are laid out for a 128 pixel tile and scaled by k. At 16 pixels k is 0.125 and the
  // frame's 3.2 would shrink to 0.4, hence the lower limits in pixels.
  const float k = static_cast<float>(size) / 128.0f;
  const Vec2 c{size * 0.5f, size * 0.5f};
  const bool detailed = size >= 40;

  const auto frame = [=](Vec2 p) {
    return outline(rounded_box(p, c, {c.x - 5.0f * k, c.y - 5.0f * k}, 10.0f * k),
                   std::max(3.2f * k, 0.7f));
  };
  MetalStyle bronze;
  bronze.dark = rgb8(50, 34, 18);
  bronze.mid = rgb8(120, 88, 44);
  bronze.light = rgb8(214, 170, 100);
  bronze.bevel = std::max(2.0f * k, 0.8f);
  bronze.shadow_alpha = 0.0f;
  bronze.grain = 0.0f;
  paint_metal(canvas, DistanceField(size, size, frame), bronze);

  const auto sigil = [=](Vec2 p) {
    float d = polygon(p, four_point_star(c, 50.0f * k, 40.0f * k, (detailed ? 11.0f : 14.0f) * k));
    d = unite(d, polygon(p, four_point_star(c, 26.0f * k, 26.0f * k, 15.0f * k)));
    if (detailed) {
      d = unite(d, outline(circle(p, c, 25.0f * k), 3.6f * k));
    }
    // Cut last, so that the hole goes through both stars and the ring. It is one unit wider than
    // the coal painted into it.
    return subtract(d, circle(p, c, 15.0f * k));
  };
  MetalStyle gold;
  gold.bevel = std::max(2.6f * k, 0.7f);
  gold.engraving_inset = detailed ? 2.6f * k : 0.0f;
  gold.shadow_dx = 1.5f * k;
  gold.shadow_dy = 2.5f * k;
  gold.shadow_blur = std::max(3.0f * k, 0.8f);
  gold.glow_radius = 8.0f * k;
  gold.glow_strength = 0.35f;
  gold.rim = std::max(0.8f * k, 0.35f);
  gold.grain = detailed ? 0.04f : 0.0f;
  paint_metal(canvas, DistanceField(size, size, sigil), gold);

  // The coal in the middle.
  const float radius = 14.0f * k;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = circle(p, c, radius);
      // Coverage falls from 1 at d = -0.5 to 0 at d = 0.5, giving a one pixel soft edge; pixels
      // beyond it need no colour.
      if (d > 0.5f) continue;
      const float t = clamp01(length(p - (c + Vec2{-3.0f * k, -4.0f * k})) / (radius * 1.15f));
      Color col = mix(rgb8(255, 220, 150), rgb8(224, 78, 26), smoothstep(0.0f, 0.55f, t));
      col = mix(col, rgb8(100, 22, 8), smoothstep(0.55f, 1.0f, t));
      canvas.blend(x, y, col, clamp01(0.5f - d));
    }
  }
  // The tile is opaque everywhere, whatever was blended over it.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) canvas.at(x, y).a = 1.0f;
  }
  return canvas;
}

}  // namespace artgen
