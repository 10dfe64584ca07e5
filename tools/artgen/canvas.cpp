/*
 * Holds a picture as float colours, lets drawing code mix into its pixels, and turns the result
 * into PNG or JPEG through stb_image_write. Alpha is not premultiplied, so blending weights
 * colours by opacity and divides it out again. Channels may pass 1 while drawing; they are clamped
 * on conversion to bytes, which the three output functions share.
 */
#include "canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace artgen {

Color rgb8(int r, int g, int b, float a) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, a};
}

Color mix(const Color& x, const Color& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float x) {
  const float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

Canvas::Canvas(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = clamp01(c.a * coverage);
  if (sa <= 0.0f) return;
  Color& d = at(x, y);
  const float out_a = sa + d.a * (1.0f - sa);
  if (out_a <= 0.0f) return;
  // On a fully transparent pixel this is 0, so its old colour has no say and the result is c
  // itself.
  const float keep = d.a * (1.0f - sa);
  d.r = (c.r * sa + d.r * keep) / out_a;
  d.g = (c.g * sa + d.g * keep) / out_a;
  d.b = (c.b * sa + d.b * keep) / out_a;
  d.a = out_a;
}

void Canvas::add_light(int x, int y, Color c, float amount) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || amount <= 0.0f) return;
  Color& d = at(x, y);
  // Premultiplied addition: light on a transparent pixel becomes its own colour and opacity.
  const float out_a = clamp01(amount) + d.a * (1.0f - clamp01(amount));
  // The amount is clamped for alpha but not here, so strong light can push a channel past 1. Red
  // 0.5 on an opaque pixel plus full red at 0.4 gives 0.9.
  d.r = (d.r * d.a + c.r * amount) / out_a;
  d.g = (d.g * d.a + c.g * amount) / out_a;
  d.b = (d.b * d.a + c.b * amount) / out_a;
  d.a = out_a;
}

std::vector<std::uint8_t> Canvas::rgba8() const {
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    out[i * 4 + 0] = byte(pixels_[i].r);
    out[i * 4 + 1] = byte(pixels_[i].g);
    out[i * 4 + 2] = byte(pixels_[i].b);
    out[i * 4 + 3] = byte(pixels_[i].a);
  }
  return out;
}

Canvas Canvas::mirrored(bool horizontal, bool vertical) const {
  Canvas out(width_, height_, Color{});
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      out.at(x, y) = at(horizontal ? width_ - 1 - x : x, vertical ? height_ - 1 - y : y);
    }
  }
  return out;
}

namespace {

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The encoder may deliver its output in several pieces, so each is appended.
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool write_png(const std::string& path, const Canvas& canvas) {
  const auto bytes = canvas.rgba8();
  return stbi_write_png(path.c_str(), canvas.width(), canvas.height(), 4, bytes.data(),
                        canvas.width() * 4) != 0;
}

bool write_jpg(const std::string& path, const Canvas& canvas, int quality) {
  const auto rgba = canvas.rgba8();
  std::vector<std::uint8_t> rgb;
  rgb.reserve(rgba.size() / 4 * 3);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // JPEG has no alpha; it is dropped without blending, and a transparent pixel shows its stored
    // colour.
    rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  }
  return stbi_write_jpg(path.c_str(), canvas.width(), canvas.height(), 3, rgb.data(), quality) != 0;
}

std::vector<std::uint8_t> encode_png(const Canvas& canvas) {
  const auto rgba = canvas.rgba8();
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(append_bytes, &out, canvas.width(), canvas.height(), 4, rgba.data(),
                         canvas.width() * 4);
  return out;
}

}  // namespace artgen
