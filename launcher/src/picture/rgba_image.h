#pragma once

#include <cstdint>
#include <vector>

namespace quarnel {

// A decoded picture: 8-bit RGBA, rows from top to bottom, width * height * 4 bytes.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;

  bool operator==(const RgbaImage&) const = default;
};

}  // namespace quarnel
