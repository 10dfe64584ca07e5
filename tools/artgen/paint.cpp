/*
 * Turns signed distances into shaded pixels. paint_metal first lays glow and shadow through
 * paint_under, then derives a bevel height from the distance field, takes its slope as a surface
 * normal, lights it and blends it over the underlay. paint_light, fill_shape and vignette work on
 * the canvas alone, without a field. Canvas pixels are changed in place, so the order of calls
 * decides what covers what.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace artgen {

namespace {

struct Light {
  float x = -0.45f, y = -0.65f, z = 0.62f;
};

// Height is 0 on the contour and outside, and 1 from bevel pixels inwards. With bevel 3, a depth
// of 1.5 gives 0.5.
float height_at(const DistanceField& field, int x, int y, float bevel) {
  return smoothstep(0.0f, bevel, -field.at(x, y));
}

// Both halves give style.mid at t = 0.55, so the ramp has no jump. t = 0.775 lies halfway between
// mid and light.
Color shade_ramp(const MetalStyle& style, float t) {
  t = clamp01(t);
  if (t < 0.55f) return mix(style.dark, style.mid, t / 0.55f);
  return mix(style.mid, style.light, (t - 0.55f) / 0.45f);
}

void paint_under(Canvas& canvas, const DistanceField& field, const MetalStyle& style) {
  // The field holds one value per pixel, so the offset is rounded to whole pixels: the default 1.5
  // and 2.5 become 2 and 3.
  const int sdx = static_cast<int>(std::lround(style.shadow_dx));
  const int sdy = static_cast<int>(std::lround(style.shadow_dy));
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const float d = field.at(x, y);
      // Deeper pixels get full metal coverage later. The margin down to -1 keeps glow under the
      // half-covered edge pixels.
      if (style.glow_radius > 0.0f && d > -1.0f) {
        // The glow ends before the picture does, so no edge shows where the picture is laid over
        // another.
        const float reach =
            1.0f - smoothstep(2.0f * style.glow_radius, 3.5f * style.glow_radius, d);
        // Pixels to the nearest picture edge: 0 on the outermost row or column, which makes the
        // glow vanish there.
        const float border = static_cast<float>(
            std::min(std::min(x, canvas.width() - 1 - x), std::min(y, canvas.height() - 1 - y)));
        const float glow = style.glow_strength * std::exp(-std::max(d, 0.0f) / style.glow_radius) *
                           reach * smoothstep(0.0f, style.glow_radius, border);
        canvas.blend(x, y, style.glow, glow);
      }
      if (style.shadow_alpha > 0.0f) {
        // Reading the field backwards by the offset moves the shadow forwards by it.
        const float ds = field.at(x - sdx, y - sdy);
        const float shadow = 1.0f - smoothstep(-style.shadow_blur, style.shadow_blur, ds);
        canvas.blend(x, y, Color{0.02f, 0.015f, 0.01f, 1.0f}, style.shadow_alpha * shadow);
      }
    }
  }
}

}  // namespace

void paint_metal(Canvas& canvas, const DistanceField& field, const MetalStyle& style) {
  paint_under(canvas, field, style);
  // y points down, so negative x and y place the light at the top left.
  const Light l;
  const float l_len = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
  const float lx = l.x / l_len, ly = l.y / l_len, lz = l.z / l_len;
  // Scaling by the bevel cancels the gentler slope of a wider one. The steepest slope, 1.5 /
  // bevel, always becomes about 2.1.
  const float tilt = style.bevel * 1.4f;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const float d = field.at(x, y);
      // Half on the contour, full half a pixel inside and none half a pixel outside.
      const float coverage = clamp01(0.5f - d);
      if (coverage <= 0.0f) continue;
      const float hx =
          (height_at(field, x + 1, y, style.bevel) - height_at(field, x - 1, y, style.bevel)) *
          0.5f;
      const float hy =
          (height_at(field, x, y + 1, style.bevel) - height_at(field, x, y - 1, style.bevel)) *
          0.5f;
      // The normal leans against the slope: at a left edge height grows to the right, so it points
      // left, towards the light.
      float nx = -hx * tilt, ny = -hy * tilt, nz = 1.0f;
      const float n_len = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= n_len;
      ny /= n_len;
      nz /= n_len;
      const float diffuse = std::max(nx * lx + ny * ly + nz * lz, 0.0f);
      // Reflection of the light towards a viewer straight above.
      const float reflect_z = 2.0f * (nx * lx + ny * ly + nz * lz) * nz - lz;
      // The high power keeps the highlight on the bevel: a flat face has reflect_z near 0.62,
      // which ends up almost 0.
      const float specular = std::pow(std::max(reflect_z, 0.0f), 28.0f);
      // A broad sheen from top to bottom, so flat faces are not one colour.
      const float sheen = style.sheen * (0.5f - static_cast<float>(y) / canvas.height());
      const float grain = style.grain * (fbm(x * 0.35f, y * 0.35f, 3, style.seed) - 0.5f) * 2.0f;
      Color c = shade_ramp(style, diffuse * 1.05f + sheen + grain);
      c.r += specular * 0.55f;
      c.g += specular * 0.5f;
      c.b += specular * 0.38f;
      const float depth = -d;
      // engraving_width is half the groove's width. Inset 4 and width 0.7 give full groove from
      // depth 3.3 to 4.7, fading out by 2.4 and 5.6, where the lip is centred.
      if (style.engraving_inset > 0.0f) {
        const float groove =
            1.0f - smoothstep(0.0f, 0.9f,
                              std::fabs(depth - style.engraving_inset) - style.engraving_width);
        c = mix(c, scaled(style.dark, 0.6f), groove * 0.85f);
        // The lower lip of the groove catches the light.
        const float lip =
            1.0f -
            smoothstep(
                0.0f, 0.8f,
                std::fabs(depth - style.engraving_inset - style.engraving_width - 0.9f) - 0.35f);
        c = mix(c, style.light, lip * 0.35f);
      }
      // Mixed in after the engraving, so the rim covers it where they meet. A rim of 0.8 is full
      // to depth 0.4 and gone at 1.3.
      const float rim = 1.0f - smoothstep(style.rim * 0.5f, style.rim + 0.5f, depth);
      c = mix(c, style.rim_color, rim * 0.8f);
      // Coverage alone decides the opacity, whatever alpha the mixed colours left.
      c.a = 1.0f;
      canvas.blend(x, y, c, coverage);
    }
  }
}

void paint_light(Canvas& canvas, Vec2 centre, float radius, Color color, float strength) {
  // The light falls to 37% at one radius and to about 0.01% at three, so the box can end there.
  // The radius must be above 0.
  const int reach = static_cast<int>(std::ceil(radius * 3.0f));
  const int cx = static_cast<int>(centre.x);
  const int cy = static_cast<int>(centre.y);
  const float inv = 1.0f / (radius * radius);
  for (int y = cy - reach; y <= cy + reach; ++y) {
    for (int x = cx - reach; x <= cx + reach; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre.x;
      const float dy = static_cast<float>(y) + 0.5f - centre.y;
      const float amount = strength * std::exp(-(dx * dx + dy * dy) * inv);
      if (amount > 0.002f) canvas.add_light(x, y, color, amount);
    }
  }
}

void fill_shape(Canvas& canvas, const Shape& shape, Color color, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, canvas.width());
  y1 = std::min(y1, canvas.height());
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      if (d < 0.5f) canvas.blend(x, y, color, clamp01(0.5f - d));
    }
  }
}

void vignette(Canvas& canvas, float strength, float roundness) {
  const float w = static_cast<float>(canvas.width());
  const float h = static_cast<float>(canvas.height());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / w * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / h * 2.0f - 1.0f;
      // Roundness 2 gives circles; larger values approach the picture's rectangle.
      const float r = std::pow(
          std::pow(std::fabs(u), roundness) + std::pow(std::fabs(v), roundness), 1.0f / roundness);
      const float dark = strength * smoothstep(0.45f, 1.45f, r);
      Color& c = canvas.at(x, y);
      c.r *= 1.0f - dark;
      c.g *= 1.0f - dark;
      c.b *= 1.0f - dark;
    }
  }
}

}  // namespace artgen
