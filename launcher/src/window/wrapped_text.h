#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "window/canvas.h"
#include "window/palette.h"

namespace quarnel {

// The text broken into rows of at most `width` design units, between words (inside a word only
// when it is wider than a row on its own) and at its line breaks, keeping at most `max_rows`;
// when text is left over, the last row is shortened to end in "…".
std::vector<std::string> wrap_rows(const Canvas& canvas, std::string_view text, FontFamily family,
                                   float size, float width, std::size_t max_rows);

// Draws rows one below the other from a top-left design point, each in the direction of the
// paragraph they were cut from; returns the height they take.
float draw_rows(const Canvas& canvas, ImVec2 top_left, const std::vector<std::string>& rows,
                FontFamily family, float size, Colour colour);

// Draws a text from a design point, broken into rows so that none is wider than the wrap width
// (in design units); returns the height it took, in design units.
float draw_wrapped_text(const Canvas& canvas, ImVec2 top_left, std::string_view text,
                        FontFamily family, float size, Colour colour, float wrap_width);

}  // namespace quarnel
