#pragma once

#include <ostream>

#include "app/setup_app.h"
#include "common/environment.h"
#include "window/look_assets.h"

namespace quarnel {

// Opens the setup window, titled in the run's language, over a controller made from the start
// and runs it until the window closes: 0 then, 1 with the system's description on err when the
// window cannot be opened.
int run_setup_window(const SetupStart& start, const Environment& environment,
                     const LookAssets& assets, std::ostream& err);

}  // namespace quarnel
