#pragma once

#include "app/setup_view.h"
#include "app/window_shell.h"
#include "window/repaint.h"
#include "window/screen_kit.h"

namespace quarnel {

// Paints the setup screen for one frame from the view, records the player's requests in
// actions, gives the window commands (move, close) to the shell, and asks for the repaints the
// screen itself needs (the text cursor's blink while the folder field is being edited).
void draw_setup_screen(const SetupView& view, SetupActions& actions, WindowShell& shell,
                       const ScreenKit& kit, RepaintRequest& repaint);

}  // namespace quarnel
