#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace artgen {

struct IconImage {
  Canvas pixels;        // square, at most 256 x 256
  bool as_png = false;  // PNG-compressed entry, otherwise a 32-bit DIB with its AND mask
};

// A Windows icon file (ICONDIR, one ICONDIRENTRY per image, then the images in order).
std::vector<std::uint8_t> ico_file(const std::vector<IconImage>& images);

}  // namespace artgen
