/*
 * Maps design units to screen pixels: points are scaled and then moved to the panel's origin,
 * rectangles go corner by corner, lengths are just scaled.
 */
#include "window/design_space.h"

namespace quarnel {

float design_scale_for(float panel_width) { return panel_width / kDesignWidth; }

DesignSpace design_space_for(ImVec2 panel_min, float panel_width) {
  return DesignSpace{panel_min, design_scale_for(panel_width)};
}

ImVec2 design_to_screen(const DesignSpace& space, ImVec2 point) {
  // With scale 1.5 and origin (100, 50), the point (10, 20) lands at (115, 80).
  return {space.origin.x + point.x * space.scale, space.origin.y + point.y * space.scale};
}

ScreenRect design_to_screen(const DesignSpace& space, const DesignRect& rect) {
  return {design_to_screen(space, ImVec2{rect.x, rect.y}),
          design_to_screen(space, ImVec2{rect.right(), rect.bottom()})};
}

float design_to_screen(const DesignSpace& space, float length) { return length * space.scale; }

}  // namespace quarnel
