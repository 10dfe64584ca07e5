#pragma once

namespace quarnel {

// How large a window is drawn on a display: its size in pixels and the scale of its design space,
// at which its fonts are baked too, so that text is rendered at its true size instead of being
// stretched.
struct WindowScale {
  int width = 0;
  int height = 0;
  float scale = 1.0f;
  bool operator==(const WindowScale&) const = default;
};

// A window laid out in design_width x design_height units on a display with the given scale (1 at
// 96 DPI, 1.5 at 144 DPI) and work area in pixels (the screen less the task bar). The window takes
// the display's scale unless it would not fit the work area; then it is scaled down until it does.
// A scale that is not a positive number counts as 1; a work area without a size does not limit.
WindowScale window_scale(int design_width, int design_height, float display_scale, int work_width,
                         int work_height);

}  // namespace quarnel
