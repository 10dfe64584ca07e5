/*
 * Measures, draws and shortens UTF-8 text on a canvas. Callers work in design units. Each function
 * fetches the font for its family and size, lays text out line by line in screen units, then
 * divides sizes by the canvas scale or converts points to screen positions. Measuring and drawing
 * split and lay out a text in the same way, so centring and fitting rely on the size that is
 * really drawn. Where no font is found, sizes are zero and nothing is drawn.
 */
#include "window/kit_text.h"

#include <algorithm>
#include <vector>

#include "common/utf8.h"
#include "window/text_line.h"

namespace quarnel {
namespace {

// The lines of a text: a line break starts a new one, and a last line break ends the text.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    // An empty text still gives one empty line, so it measures one line high; "a\n" gives one line
    // and "a\n\nb" gives three.
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    if (text.empty()) break;
  }
  return lines;
}

// Width and height on screen.
ImVec2 screen_size(const FontChoice& font, std::string_view text) {
  if (font.font == nullptr) return {0, 0};
  const std::vector<std::string_view> lines = lines_of(text);
  // The direction comes from the whole text, not from each line, so all lines of one text run the
  // same way. Drawing does the same, which keeps measured and drawn widths equal.
  const TextDirection direction = paragraph_direction(text);
  float width = 0;
  for (std::string_view line : lines) {
    width = std::max(width, lay_out_line(font, line, direction).width);
  }
  return {width, font.size * static_cast<float>(lines.size())};
}

// Takes a point already in screen units; each line moves it down by the font size, the same step
// that the measured height counts.
void draw_screen_text(const Canvas& canvas, const FontChoice& font, ImVec2 at,
                      std::string_view text, Colour colour) {
  if (font.font == nullptr || text.empty()) return;
  const TextDirection direction = paragraph_direction(text);
  for (std::string_view line : lines_of(text)) {
    draw_line(*canvas.list, font, lay_out_line(font, line, direction), at, to_imgui(colour));
    at.y += font.size;
  }
}

// The length in bytes of the last UTF-8 character of a non-empty text.
std::size_t last_character_length(std::string_view text) {
  std::size_t length = 1;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte, at most four bytes in all, so
  // that malformed text cannot make it run on. For "é" (C3 A9) the last byte is a continuation and
  // C3 is not, which gives 2.
  while (length < text.size() && length < 4 &&
         (static_cast<unsigned char>(text[text.size() - length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = last_character_length(text);
    const std::vector<char32_t> last = decode_utf8_lossy(text.substr(text.size() - length));
    // Malformed bytes that don't decode to exactly one character end the trimming, so they are
    // kept rather than cut off as space.
    if (last.size() != 1 || !is_unicode_space(last.front())) break;
    text.remove_suffix(length);
  }
  return text;
}

// Maps one code point to one code point; a letter outside the ranges comes back unchanged. The
// order matters where a special case lies inside a later range.
char32_t upper_code_point(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Must come before the pair rule below, which would turn dotless i (0x131) into 0x130, the
  // dotted capital.
  if (c == 0x131) return U'I';
  // In these blocks the capital is even and its small letter the next odd number: 0x101 becomes
  // 0x100, and a capital stays as it is.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
  // Here the pairs start on odd numbers, so the even one is the small letter: 0x13A becomes 0x139.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
  // Final sigma shares its capital with the ordinary sigma; subtracting 0x20 would give 0x3A2,
  // which is no letter.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

float text_width(const Canvas& canvas, std::string_view text, FontFamily family, float size) {
  return text_size(canvas, text, family, size).x;
}

ImVec2 text_size(const Canvas& canvas, std::string_view text, FontFamily family, float size) {
  const ImVec2 on_screen = screen_size(canvas.font(family, size), text);
  // The layout is in screen pixels at the scaled font size; dividing by the scale brings it back
  // to design units.
  return {on_screen.x / canvas.space.scale, on_screen.y / canvas.space.scale};
}

void draw_text(const Canvas& canvas, ImVec2 top_left, std::string_view text, FontFamily family,
               float size, Colour colour) {
  draw_screen_text(canvas, canvas.font(family, size), canvas.at(top_left), text, colour);
}

void draw_row(const Canvas& canvas, ImVec2 top_left, std::string_view row, FontFamily family,
              float size, Colour colour, TextDirection paragraph) {
  const FontChoice font = canvas.font(family, size);
  if (font.font == nullptr || row.empty()) return;
  draw_line(*canvas.list, font, lay_out_line(font, row, paragraph), canvas.at(top_left),
            to_imgui(colour));
}

void draw_text_centred(const Canvas& canvas, ImVec2 centre, std::string_view text,
                       FontFamily family, float size, Colour colour) {
  const ImVec2 extent = text_size(canvas, text, family, size);
  draw_text(canvas, {centre.x - extent.x / 2, centre.y - extent.y / 2}, text, family, size, colour);
}

DesignRect spaced_text(const Canvas& canvas, ImVec2 centre, std::string_view text,
                       FontFamily family, float size, Colour colour, float spacing) {
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte tells the character's length. A stray continuation byte counts as one byte, so
    // the loop always moves on.
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    // A character cut off at the end of the text takes only the bytes that are left.
    length = std::min(length, text.size() - at);
    characters.push_back(text.substr(at, length));
    at += length;
  }
  std::vector<float> widths;
  float total = 0;
  float height = 0;
  for (std::string_view character : characters) {
    const ImVec2 extent = text_size(canvas, character, family, size);
    widths.push_back(extent.x);
    total += extent.x;
    height = std::max(height, extent.y);
  }
  // Gaps lie only between characters: three characters with spacing 2 add 4. The check also keeps
  // size() - 1 from wrapping round on an empty text.
  if (!characters.empty()) total += spacing * static_cast<float>(characters.size() - 1);
  const float left = centre.x - total / 2;
  const float top = centre.y - height / 2;
  float x = left;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    draw_text(canvas, {x, top}, characters[i], family, size, colour);
    x += widths[i] + spacing;
  }
  return {left, top, total, height};
}

std::string fit_text(const Canvas& canvas, std::string_view text, FontFamily family, float size,
                     float max_width) {
  if (text_width(canvas, text, family, size) <= max_width) return std::string(text);
  // The text's start up to the end of a character, without the white space before the ellipsis.
  const auto shortened = [text](std::size_t end) {
    return std::string(trim_end(text.substr(0, end))) + "\xE2\x80\xA6";
  };
  const auto fits = [&](std::size_t end) {
    return text_width(canvas, shortened(end), family, size) <= max_width;
  };
  // Every start that keeps a visible character, shortest first; the longer, the wider.
  std::vector<std::size_t> ends;
  // Walks back one whole character at a time, so no end splits a UTF-8 sequence. It stops once
  // only white space would be left, as every shorter start would then be blank too.
  for (std::size_t end = text.size(); !text.empty();) {
    end -= last_character_length(text.substr(0, end));
    if (end == 0 || trim_end(text.substr(0, end)).empty()) break;
    ends.push_back(end);
  }
  std::reverse(ends.begin(), ends.end());
  // A binary search, so only a few candidates are laid out. It needs the ends sorted shortest
  // first, with all that fit before all that don't.
  const auto too_wide = std::partition_point(ends.begin(), ends.end(), fits);
  if (too_wide == ends.begin()) return {};
  return shortened(*(too_wide - 1));
}

std::string upper(std::string_view text) {
  std::vector<char32_t> result;
  for (char32_t c : decode_utf8_lossy(text)) {
    // Handled here because one character becomes two, which the one-to-one mapping cannot express.
    if (c == 0xDF) {
      result.push_back(U'S');
      result.push_back(U'S');
    } else {
      result.push_back(upper_code_point(c));
    }
  }
  return encode_utf8(result);
}

}  // namespace quarnel
