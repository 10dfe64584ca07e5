/*
 * Prepares lines with right-to-left text for a renderer that places characters from left to right.
 * paragraph_direction settles the base direction, and to_display_order uses it to shape and
 * reorder a line through FriBidi. The result also tells which stored position each displayed
 * character came from. Text that needs none of this skips FriBidi, and a line FriBidi can't handle
 * is returned in stored order.
 */
#include "window/bidi_text.h"

#include <fribidi.h>

#include <numeric>

namespace quarnel {
namespace {

bool may_need_bidi(std::u32string_view line) {
  for (char32_t c : line) {
    if (c >= kFirstRightToLeft) return true;
  }
  return false;
}

std::vector<FriBidiChar> fribidi_chars(std::u32string_view text) {
  return std::vector<FriBidiChar>(text.begin(), text.end());
}

std::vector<FriBidiCharType> bidi_types(const std::vector<FriBidiChar>& chars) {
  std::vector<FriBidiCharType> types(chars.size());
  fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(chars.size()), types.data());
  return types;
}

DisplayText as_stored(std::u32string_view line) {
  DisplayText display{std::u32string(line), std::vector<std::size_t>(line.size())};
  std::iota(display.logical.begin(), display.logical.end(), std::size_t{0});
  return display;
}

}  // namespace

TextDirection paragraph_direction(std::u32string_view text) {
  if (!may_need_bidi(text)) return TextDirection::left_to_right;
  const std::vector<FriBidiCharType> types = bidi_types(fribidi_chars(text));
  const FriBidiParType direction =
      fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size()));
  // Text with no strongly directed character, such as digits alone, counts as left to right.
  return direction == FRIBIDI_PAR_RTL ? TextDirection::right_to_left : TextDirection::left_to_right;
}

DisplayText to_display_order(std::u32string_view line, TextDirection paragraph) {
  // A right-to-left paragraph goes on even with only Latin text, because its base direction still
  // moves neutral characters: "abc." is displayed as ".abc".
  if (line.empty() || (paragraph == TextDirection::left_to_right && !may_need_bidi(line))) {
    return as_stored(line);
  }
  const auto length = static_cast<FriBidiStrIndex>(line.size());
  std::vector<FriBidiChar> chars = fribidi_chars(line);
  std::vector<FriBidiCharType> types = bidi_types(chars);
  std::vector<FriBidiBracketType> brackets(line.size());
  fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
  FriBidiParType base =
      paragraph == TextDirection::right_to_left ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  std::vector<FriBidiLevel> levels(line.size());
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base,
                                          levels.data()) == 0) {
    return as_stored(line);
  }

  std::vector<FriBidiArabicProp> joining(line.size());
  fribidi_get_joining_types(chars.data(), length, joining.data());
  fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
  // Shaping needs the stored order, since Arabic forms depend on neighbouring letters, so it runs
  // before the reordering. It replaces characters in place and keeps their count, so positions
  // still match the line.
  fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAGS_ARABIC, levels.data(), length,
                joining.data(), chars.data());

  std::vector<FriBidiStrIndex> map(line.size());
  // Starts as 0, 1, 2 and is reordered together with the characters, so map[i] becomes the stored
  // position of displayed character i. Three Hebrew letters give 2, 1, 0.
  std::iota(map.begin(), map.end(), FriBidiStrIndex{0});
  if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), length, 0, base, levels.data(),
                           chars.data(), map.data()) == 0) {
    // Built from the line again, because chars already holds shaped forms.
    return as_stored(line);
  }
  DisplayText display{std::u32string(chars.begin(), chars.end()), {}};
  display.logical.assign(map.begin(), map.end());
  return display;
}

}  // namespace quarnel
