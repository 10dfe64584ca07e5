#pragma once

#include <cstdint>

#include "canvas.h"
#include "shapes.h"

namespace artgen {

// How a shape is cast in metal: a bevelled rim lit from the top left, an optional engraved line
// following the contour inside, a dark rim, a soft drop shadow and a glow around it.
struct MetalStyle {
  Color dark = rgb8(58, 38, 18);
  Color mid = rgb8(176, 130, 64);
  Color light = rgb8(252, 224, 160);
  float bevel = 3.0f;
  float rim = 0.8f;
  Color rim_color = rgb8(40, 28, 20);
  float engraving_inset = 0.0f;  // 0: none
  float engraving_width = 0.7f;
  float shadow_dx = 1.5f;
  float shadow_dy = 2.5f;
  float shadow_blur = 3.0f;
  float shadow_alpha = 0.75f;
  Color glow = rgb8(224, 78, 26);
  float glow_radius = 0.0f;  // 0: none
  float glow_strength = 0.0f;
  float grain = 0.05f;
  float sheen = 0.12f;  // brightness falling from the top of the picture to its bottom
  std::uint32_t seed = 1;
};

void paint_metal(Canvas& canvas, const DistanceField& field, const MetalStyle& style);

// A soft round light (an ember, a lamp), Gaussian fall-off; core is the radius of full brightness.
void paint_light(Canvas& canvas, Vec2 centre, float radius, Color color, float strength);

// Fills a shape, anti-aliased, within the pixel box [x0, x1) x [y0, y1).
void fill_shape(Canvas& canvas, const Shape& shape, Color color, int x0, int y0, int x1, int y1);

// Darkens the edges of an opaque picture.
void vignette(Canvas& canvas, float strength, float roundness);

}  // namespace artgen
