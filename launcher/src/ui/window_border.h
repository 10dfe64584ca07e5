#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The two outlines around the window and the four corner ornaments.
void draw_window_border(const MainFrame& frame);

}  // namespace quarnel
