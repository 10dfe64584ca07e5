#pragma once

#include <string>
#include <string_view>

#include "window/bidi_text.h"
#include "window/canvas.h"
#include "window/palette.h"

namespace quarnel {

// The width of a text laid out on one line, in design units.
float text_width(const Canvas& canvas, std::string_view text, FontFamily family, float size);
// Width and height of a text on one line, in design units.
ImVec2 text_size(const Canvas& canvas, std::string_view text, FontFamily family, float size);

// Draws a text on one line with its top-left corner at a design point.
void draw_text(const Canvas& canvas, ImVec2 top_left, std::string_view text, FontFamily family,
               float size, Colour colour);
// Draws one row of a paragraph of that direction (a row that wrapping cut from it) with its
// top-left corner at a design point.
void draw_row(const Canvas& canvas, ImVec2 top_left, std::string_view row, FontFamily family,
              float size, Colour colour, TextDirection paragraph);
// Draws a text on one line centred on a design point.
void draw_text_centred(const Canvas& canvas, ImVec2 centre, std::string_view text,
                       FontFamily family, float size, Colour colour);

// Draws each character alone with extra spacing between them, centred on a design point;
// returns the drawn rectangle in design units.
DesignRect spaced_text(const Canvas& canvas, ImVec2 centre, std::string_view text,
                       FontFamily family, float size, Colour colour, float spacing);

// The text itself when it fits the width, else its longest start that fits followed by "…",
// with no white space before the ellipsis; empty when not even that fits.
std::string fit_text(const Canvas& canvas, std::string_view text, FontFamily family, float size,
                     float max_width);

// The text in upper case (Latin, Greek and Cyrillic letters; "ß" becomes "SS").
std::string upper(std::string_view text);

}  // namespace quarnel
