#pragma once

#include <string_view>

#include "window/canvas.h"
#include "window/palette.h"

namespace quarnel {

// Draws a text from a design point, broken into lines at word boundaries so that none is wider
// than the wrap width (in design units); returns the height it took, in design units.
float draw_wrapped_text(const Canvas& canvas, ImVec2 top_left, std::string_view text,
                        FontFamily family, float size, Colour colour, float wrap_width);

}  // namespace quarnel
