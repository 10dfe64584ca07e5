#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

#include "window/bidi_text.h"
#include "window/fonts.h"

namespace quarnel {

// One run of a laid-out line: its font and its UTF-8 text, drawn from a point relative to the
// line's top-left corner (in pixels).
struct PlacedRun {
  ImFont* font = nullptr;
  std::string text;
  ImVec2 offset;
};

// A line of text laid out in a baked family (display_runs): its runs from left to right, on the
// baseline of the family's first face, and its width in pixels.
struct LineLayout {
  std::vector<PlacedRun> runs;
  float width = 0;
};

// The direction of a UTF-8 paragraph (paragraph_direction).
TextDirection paragraph_direction(std::string_view text);

// Lays out one line (no line breaks) of a paragraph of that direction.
LineLayout lay_out_line(const FontChoice& font, std::string_view line, TextDirection paragraph);

void draw_line(ImDrawList& list, const FontChoice& font, const LineLayout& line, ImVec2 top_left,
               ImU32 colour);

}  // namespace quarnel
