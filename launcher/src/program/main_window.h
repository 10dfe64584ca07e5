#pragma once

#include <ostream>

#include "app/launcher_app.h"
#include "common/environment.h"
#include "window/look.h"

namespace quarnel {

// Opens the main window over the controller made from the start and runs it until the window
// closes: 0 then, 1 with the system's description on err when the window cannot be opened.
int run_main_window(const AppStart& start, const Environment& environment,
                    const LookResources& resources, std::ostream& err);

}  // namespace quarnel
