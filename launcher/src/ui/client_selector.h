#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The client selector of the bottom panel; a click opens or closes its menu.
void draw_client_selector(const MainFrame& frame);

// The client menu above the selector, while menu_visible. It is drawn after the rest of the
// panel, so that the click that closes it reaches no widget of the panel in the same frame.
void draw_client_menu(const MainFrame& frame);

}  // namespace quarnel
