#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The bottom panel (20, 660, 1240, 120): status, progress, client choice, error box and play.
void draw_status_panel(const MainFrame& frame);

}  // namespace quarnel
