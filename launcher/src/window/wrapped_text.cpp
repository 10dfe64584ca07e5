#include "window/wrapped_text.h"

#include <algorithm>
#include <limits>

#include "window/kit_text.h"
#include "window/text_line.h"

namespace quarnel {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// What is left of the text on one line: line breaks become spaces.
std::string one_line(std::string_view text) {
  std::string line(trim_spaces(text));
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line;
}

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The ends of the first characters of a text, up to a byte.
std::vector<std::size_t> character_ends(std::string_view text, std::size_t up_to) {
  std::vector<std::size_t> ends;
  for (std::size_t at = 1; at <= up_to; ++at) {
    if (at == up_to || !continues_character(text[at])) ends.push_back(at);
  }
  return ends;
}

class RowBreaker {
 public:
  RowBreaker(const Canvas& canvas, FontFamily family, float size, float width)
      : canvas_(canvas), family_(family), size_(size), width_(width) {}

  // Where the first row of a text (that starts with no white space) ends: after the last of its
  // first words that fit, before a line break, or inside the first word when that alone is
  // wider than a row (after its first character at least).
  std::size_t row_end(std::string_view text) const {
    std::size_t fitted = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = at;
      while (end < text.size() && !is_space(text[end])) ++end;
      if (!fits(text.substr(0, end))) break;
      fitted = end;
      bool line_break = false;
      for (at = end; at < text.size() && is_space(text[at]); ++at) {
        line_break = line_break || text[at] == '\n';
      }
      if (line_break) break;
    }
    if (fitted > 0) return fitted;
    std::size_t word = 0;
    while (word < text.size() && !is_space(text[word])) ++word;
    return inside_word(text, word);
  }

 private:
  bool fits(std::string_view row) const {
    return text_width(canvas_, row, family_, size_) <= width_;
  }

  std::size_t inside_word(std::string_view text, std::size_t word) const {
    const std::vector<std::size_t> ends = character_ends(text, word);
    // The widths of a word's starts grow with their length.
    const auto first_too_wide = std::partition_point(
        ends.begin() + 1, ends.end(), [&](std::size_t end) { return fits(text.substr(0, end)); });
    return *(first_too_wide - 1);
  }

  const Canvas& canvas_;
  FontFamily family_;
  float size_;
  float width_;
};

}  // namespace

std::vector<std::string> wrap_rows(const Canvas& canvas, std::string_view text, FontFamily family,
                                   float size, float width, std::size_t max_rows) {
  std::vector<std::string> rows;
  const bool measurable = canvas.font(family, size).font != nullptr;
  const RowBreaker breaker(canvas, family, size, width);
  std::string_view rest = trim_spaces(text);
  while (!rest.empty() && rows.size() < max_rows) {
    if (rows.size() + 1 == max_rows || !measurable) {
      rows.push_back(fit_text(canvas, one_line(rest), family, size, width));
      break;
    }
    const std::size_t end = breaker.row_end(rest);
    rows.emplace_back(trim_spaces(rest.substr(0, end)));
    rest = trim_spaces(rest.substr(end));
  }
  return rows;
}

float draw_rows(const Canvas& canvas, ImVec2 top_left, const std::vector<std::string>& rows,
                FontFamily family, float size, Colour colour) {
  std::string paragraph;
  for (const std::string& row : rows) paragraph += row + ' ';
  const TextDirection direction = paragraph_direction(paragraph);
  float y = top_left.y;
  for (const std::string& row : rows) {
    draw_row(canvas, {top_left.x, y}, row, family, size, colour, direction);
    y += text_size(canvas, row, family, size).y;
  }
  return y - top_left.y;
}

float draw_wrapped_text(const Canvas& canvas, ImVec2 top_left, std::string_view text,
                        FontFamily family, float size, Colour colour, float wrap_width) {
  const std::vector<std::string> rows =
      wrap_rows(canvas, text, family, size, wrap_width, std::numeric_limits<std::size_t>::max());
  return draw_rows(canvas, top_left, rows, family, size, colour);
}

}  // namespace quarnel
