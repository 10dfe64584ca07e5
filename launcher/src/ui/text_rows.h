#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "window/canvas.h"
#include "window/palette.h"

namespace quarnel {

// The text broken into rows of at most `width` design units at word boundaries, keeping at most
// `max_rows`; when text is left over, the last row is shortened to end in "…".
std::vector<std::string> wrap_rows(const Canvas& canvas, std::string_view text, FontFamily family,
                                   float size, float width, std::size_t max_rows);

// Draws rows one below the other from a top-left design point; returns the height they take.
float draw_rows(const Canvas& canvas, ImVec2 top_left, const std::vector<std::string>& rows,
                FontFamily family, float size, Colour colour);

}  // namespace quarnel
