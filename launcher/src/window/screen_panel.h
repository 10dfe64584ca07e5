#pragma once

#include "window/design_space.h"

namespace quarnel {

// Begins the panel that fills the whole window, with no inner margin and the background fill,
// and returns the design space it gives. Every call is closed by end_screen_panel.
DesignSpace begin_screen_panel(const char* name, float margin = 0.0f);
void end_screen_panel();

}  // namespace quarnel
