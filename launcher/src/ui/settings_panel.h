#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The settings card over the screen while settings_visible; a click outside it or Escape
// closes it.
void draw_settings_panel(const MainFrame& frame);

}  // namespace quarnel
