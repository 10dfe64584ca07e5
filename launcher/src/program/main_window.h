#pragma once

#include <functional>
#include <ostream>

#include "app/launcher_app.h"
#include "common/environment.h"
#include "window/look_assets.h"

namespace quarnel {

// Opens the main window over the controller made from the start and runs it until the window
// closes: 0 then, 1 with the system's description on err when the window cannot be opened.
// `shown` is called once the window is on screen.
int run_main_window(const AppStart& start, const Environment& environment, const LookAssets& assets,
                    std::ostream& err, const std::function<void()>& shown = {});

}  // namespace quarnel
