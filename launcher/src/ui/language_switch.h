#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The two-segment language switch of the title bar; a click on the other language asks for it.
void draw_language_switch(const MainFrame& frame);

}  // namespace quarnel
