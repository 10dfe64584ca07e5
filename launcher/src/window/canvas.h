#pragma once

#include <imgui.h>

#include "window/design_space.h"
#include "window/fonts.h"
#include "window/texture.h"
#include "window/widget_registry.h"

namespace quarnel {

// Where the painters of a screen draw: the draw list, the design space on screen, the fonts and
// the nine-slice frame texture ("btn"), and the window's interactive widgets.
struct Canvas {
  ImDrawList* list = nullptr;
  DesignSpace space;
  const FontSet* fonts = nullptr;
  Texture frame;
  WidgetRegistry* widgets = nullptr;

  ImVec2 at(ImVec2 design_point) const { return design_to_screen(space, design_point); }
  ScreenRect at(const DesignRect& rect) const { return design_to_screen(space, rect); }
  float len(float design_length) const { return design_to_screen(space, design_length); }
  // The font of a family at a design size, scaled to the screen.
  FontChoice font(FontFamily family, float design_size) const {
    return fonts == nullptr ? FontChoice{} : fonts->pick(family, design_size * space.scale);
  }
};

}  // namespace quarnel
