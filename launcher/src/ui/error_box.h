#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The recovery buttons shown in place of the progress bar and the play button after a failed
// update run.
void draw_error_box(const MainFrame& frame);

}  // namespace quarnel
