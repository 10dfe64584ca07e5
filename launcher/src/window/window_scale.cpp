#include "window/window_scale.h"

#include <algorithm>
#include <cmath>

namespace quarnel {

WindowScale window_scale(int design_width, int design_height, float display_scale, int work_width,
                         int work_height) {
  float scale = std::isfinite(display_scale) && display_scale > 0 ? display_scale : 1.0f;
  if (design_width > 0 && design_height > 0 && work_width > 0 && work_height > 0) {
    const float fit = std::min(static_cast<float>(work_width) / static_cast<float>(design_width),
                               static_cast<float>(work_height) / static_cast<float>(design_height));
    scale = std::min(scale, fit);
  }
  // Rounded down, so that a window scaled to fit never exceeds the work area by a pixel.
  const auto pixels = [scale](int design) {
    return std::max(1, static_cast<int>(std::floor(static_cast<float>(design) * scale + 1e-3f)));
  };
  return {pixels(design_width), pixels(design_height), scale};
}

}  // namespace quarnel
