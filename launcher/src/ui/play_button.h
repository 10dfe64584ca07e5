#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The large play button: clickable only when Ready and no overlay is open.
void draw_play_button(const MainFrame& frame);

}  // namespace quarnel
