#pragma once

#include "app/app_view.h"
#include "app/screen_actions.h"
#include "app/window_shell.h"
#include "ui/main_view_state.h"
#include "window/repaint.h"
#include "window/screen_kit.h"

namespace quarnel {

// Paints the main screen for one frame from the view, updates the screen's own view state,
// records the player's requests in actions, gives the window commands (move, minimise, close)
// to the shell, and asks for the repaints the screen needs.
void draw_main_screen(const AppView& view, MainViewState& state, ScreenActions& actions,
                      WindowShell& shell, const ScreenKit& kit, RepaintRequest& repaint);

}  // namespace quarnel
