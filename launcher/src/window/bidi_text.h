#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// Below the Hebrew block no character has a right-to-left direction or joins, so a line of such
// characters in a left-to-right paragraph is drawn as it is stored.
inline constexpr char32_t kFirstRightToLeft = 0x0590;

enum class TextDirection : unsigned char { left_to_right, right_to_left };

// The direction of a paragraph: that of its first letter of a strong direction (Hebrew and
// Arabic are right to left), left to right when it has none.
TextDirection paragraph_direction(std::u32string_view text);

// A line as it is drawn from left to right.
struct DisplayText {
  // Arabic letters in the forms that join them to their neighbours (lam and alef as one
  // ligature, its second place left as U+FEFF), brackets of right-to-left text mirrored, and
  // everything in the order it appears on screen.
  std::u32string chars;
  // For each of them, its place in the logical text.
  std::vector<std::size_t> logical;
};

// Shapes one line of a paragraph of that direction and puts it in display order: right-to-left
// stretches reversed, numbers and left-to-right words inside them kept in their own order.
DisplayText to_display_order(std::u32string_view line, TextDirection paragraph);

}  // namespace quarnel
