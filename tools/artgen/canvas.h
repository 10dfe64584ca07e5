#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// Colour channels in 0..1, sRGB-encoded, alpha not premultiplied.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

Color rgb8(int r, int g, int b, float a = 1.0f);
Color mix(const Color& x, const Color& y, float t);
Color scaled(const Color& c, float k);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

class Canvas {
 public:
  Canvas(int width, int height, Color fill);

  int width() const { return width_; }
  int height() const { return height_; }
  Color& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Color& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Source-over with the colour's alpha multiplied by coverage.
  void blend(int x, int y, Color c, float coverage);
  // Adds light (a glow on an opaque picture); the alpha grows with it on a transparent one.
  void add_light(int x, int y, Color c, float amount);

  std::vector<std::uint8_t> rgba8() const;
  Canvas mirrored(bool horizontal, bool vertical) const;

 private:
  int width_;
  int height_;
  std::vector<Color> pixels_;
};

bool write_png(const std::string& path, const Canvas& canvas);
bool write_jpg(const std::string& path, const Canvas& canvas, int quality);
std::vector<std::uint8_t> encode_png(const Canvas& canvas);

}  // namespace artgen
