#pragma once

#include <cstdint>
#include <vector>

namespace quarnel {

// An 8-bit RGBA picture, rows from top to bottom, four bytes a pixel.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool operator==(const RgbaImage&) const = default;
};

}  // namespace quarnel
