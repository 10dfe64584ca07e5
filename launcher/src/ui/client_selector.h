#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The client selector of the bottom panel and, while menu_visible, its menu above it.
void draw_client_selector(const MainFrame& frame);

}  // namespace quarnel
