#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The title bar: drag area, icon, title, version, crest, language switch, gear, minimise, close.
void draw_title_bar(const MainFrame& frame);

}  // namespace quarnel
