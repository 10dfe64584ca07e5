#pragma once

#include <string_view>

#include "window/canvas.h"

namespace quarnel {

// A short hint beside the pointer in the launcher's own look: a dark rounded plate with a bronze
// edge and light text, drawn above everything else in the frame and kept inside the frame the
// window draws around itself.
void themed_tooltip(const Canvas& canvas, std::string_view text);

}  // namespace quarnel
