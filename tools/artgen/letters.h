#pragma once

#include <string_view>

#include "shapes.h"

namespace artgen {

// Roman capitals built from strokes, with thick and thin strokes and serifs, for the letters of
// the title only (Q U A R N E L O F V M I and the space). Coordinates in cap heights: x to the
// right from the letter's left side, y down from the cap line; the baseline is y = 1.

// Width of a letter in cap heights (without spacing).
float letter_width(char letter);
// Signed distance to a letter in cap heights; an unknown letter is empty.
float letter_distance(char letter, Vec2 q);

// Width in pixels of a line of capitals at cap height `cap`, letters `tracking` caps apart.
float word_width(std::string_view text, float cap, float tracking);
// Signed distance in pixels to a line of capitals whose cap line starts at top_left.
float word_distance(Vec2 p, std::string_view text, Vec2 top_left, float cap, float tracking);

}  // namespace artgen
