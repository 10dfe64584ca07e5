/*
 * Turns a text into rows that fit a width, then draws such rows below one another. wrap_rows cuts
 * one row at a time off the front of the trimmed text and leaves the shortening of the last
 * allowed row to fit_text. draw_rows does no wrapping of its own, so it needs the family and size
 * the rows were wrapped with.
 */
#include "ui/text_rows.h"

#include <algorithm>

#include "window/kit_text.h"

namespace quarnel {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// Counts bytes of one UTF-8 character by skipping continuation bytes (10xxxxxx): "é" is C3 A9 and
// gives 2. Empty text would still give 1, so callers pass text that isn't empty.
std::size_t first_character_length(std::string_view text) {
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

// What is left of the text on one line: line breaks become spaces.
std::string one_line(std::string_view text) {
  std::string line(trim(text));
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line;
}

}  // namespace

std::vector<std::string> wrap_rows(const Canvas& canvas, std::string_view text, FontFamily family,
                                   float size, float width, std::size_t max_rows) {
  std::vector<std::string> rows;
  const FontChoice font = canvas.font(family, size);
  std::string_view rest = trim(text);
  while (!rest.empty() && rows.size() < max_rows) {
    // The last allowed row gets all the remaining text, so that fit_text sees that something is
    // left over. Without a font there is nothing to measure breaks with, so the first row takes
    // everything.
    if (rows.size() + 1 == max_rows || font.font == nullptr) {
      rows.push_back(fit_text(canvas, one_line(rest), family, size, width));
      break;
    }
    const char* end = rest.data() + rest.size();
    const char* wrap = font.font->CalcWordWrapPositionA(font.size / font.font->FontSize,
                                                        rest.data(), end, canvas.len(width));
    // A single character wider than the row still takes a row of its own.
    if (wrap == rest.data()) wrap = rest.data() + first_character_length(rest);
    const auto taken = static_cast<std::size_t>(wrap - rest.data());
    rows.emplace_back(trim(rest.substr(0, taken)));
    // The blanks at the break go too, so the next row starts with a visible character.
    rest = trim(rest.substr(taken));
  }
  return rows;
}

float draw_rows(const Canvas& canvas, ImVec2 top_left, const std::vector<std::string>& rows,
                FontFamily family, float size, Colour colour) {
  float y = top_left.y;
  for (const std::string& row : rows) {
    draw_text(canvas, {top_left.x, y}, row, family, size, colour);
    y += text_size(canvas, row, family, size).y;
  }
  return y - top_left.y;
}

}  // namespace quarnel
