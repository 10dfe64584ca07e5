#pragma once

#include <imgui.h>

namespace quarnel {

// Every screen is laid out in 1280 x 800 design units.
inline constexpr float kDesignWidth = 1280.0f;
inline constexpr float kDesignHeight = 800.0f;

// A rectangle in design units.
struct DesignRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float right() const { return x + width; }
  float bottom() const { return y + height; }
  ImVec2 centre() const { return {x + width / 2, y + height / 2}; }
  DesignRect shrunk(float by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
  bool operator==(const DesignRect&) const = default;
};

// A rectangle on screen, in pixels.
struct ScreenRect {
  ImVec2 min;
  ImVec2 max;

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  ImVec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
  bool contains(ImVec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
  }
};

// Where the design space lies on screen: its top-left corner and its scale.
struct DesignSpace {
  ImVec2 origin{0, 0};
  float scale = 1.0f;
};

// The scale of the design space in a panel or window so wide: its width over 1280. The fonts are
// baked at this scale.
float design_scale_for(float panel_width);

// The design space of a panel: at the design scale of its width.
DesignSpace design_space_for(ImVec2 panel_min, float panel_width);

ImVec2 design_to_screen(const DesignSpace& space, ImVec2 point);
ScreenRect design_to_screen(const DesignSpace& space, const DesignRect& rect);
float design_to_screen(const DesignSpace& space, float length);

}  // namespace quarnel
