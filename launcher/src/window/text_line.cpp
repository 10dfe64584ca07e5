#include "window/text_line.h"

#include <cfloat>
#include <cmath>

#include "common/utf8.h"
#include "window/char_class.h"
#include "window/text_runs.h"

namespace quarnel {
namespace {

std::u32string decode(std::string_view text) {
  const std::vector<char32_t> decoded = decode_utf8_lossy(text);
  return {decoded.begin(), decoded.end()};
}

ImFont* font_of(const FaceFonts& faces, std::size_t face) {
  if (face < faces.faces.size() && faces.faces[face] != nullptr) return faces.faces[face];
  return faces.first();
}

// Where a font's baseline lies below the top of its line, at a size: its glyphs are baked that
// far below the top (the rounded ascent at the baked size).
float baseline(const ImFont& font, float size) {
  return std::round(font.Ascent) * size / font.FontSize;
}

// Whether the family's first face draws the whole line as it is stored: a left-to-right line of
// characters it has baked, none of which could be reordered, joined, dropped or be an arrow.
// Most of the launcher's own texts are, and are laid out without being shaped.
bool first_face_draws_as_stored(const ImFont& first, std::string_view line,
                                TextDirection paragraph) {
  if (paragraph != TextDirection::left_to_right) return false;
  const auto has = [&first](char32_t c) {
    return first.FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
  };
  bool ascii = true;
  for (char byte : line) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x20 || c > 0x7E) {
      ascii = false;
      break;
    }
    if (!has(c)) return false;
  }
  if (ascii) return true;
  for (char32_t c : decode_utf8_lossy(line)) {
    const CharRole role = classify_char(c).role;
    if (c >= kFirstRightToLeft || role == CharRole::arrow || role == CharRole::invisible ||
        !has(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace

TextDirection paragraph_direction(std::string_view text) {
  // UTF-8 writes every character below the Hebrew block with bytes below this one.
  constexpr unsigned char kFirstRightToLeftLead = 0xD6;
  bool below_right_to_left = true;
  for (char byte : text) {
    if (static_cast<unsigned char>(byte) >= kFirstRightToLeftLead) below_right_to_left = false;
  }
  if (below_right_to_left) return TextDirection::left_to_right;
  return paragraph_direction(std::u32string_view(decode(text)));
}

LineLayout lay_out_line(const FontChoice& font, std::string_view line, TextDirection paragraph) {
  LineLayout layout;
  // The toolkit would read a text without bytes as zero-terminated.
  if (font.faces == nullptr || font.font == nullptr || line.empty()) return layout;
  if (first_face_draws_as_stored(*font.font, line, paragraph)) {
    const float width =
        font.font->CalcTextSizeA(font.size, FLT_MAX, 0.0f, line.data(), line.data() + line.size())
            .x;
    layout.runs.push_back({font.font, std::string(line), {0, 0}});
    layout.width = width;
    return layout;
  }
  const BakedCoverage coverage(*font.faces);
  const float first_baseline = baseline(*font.font, font.size);
  for (const TextRun& run : display_runs(decode(line), paragraph, coverage)) {
    ImFont* run_font = font_of(*font.faces, run.face);
    std::string text = encode_utf8(std::vector<char32_t>(run.text.begin(), run.text.end()));
    const float width =
        run_font->CalcTextSizeA(font.size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    const float drop = first_baseline - baseline(*run_font, font.size);
    layout.runs.push_back({run_font, std::move(text), {layout.width, drop}});
    layout.width += width;
  }
  return layout;
}

void draw_line(ImDrawList& list, const FontChoice& font, const LineLayout& line, ImVec2 top_left,
               ImU32 colour) {
  for (const PlacedRun& run : line.runs) {
    list.AddText(run.font, font.size, {top_left.x + run.offset.x, top_left.y + run.offset.y},
                 colour, run.text.data(), run.text.data() + run.text.size());
  }
}

}  // namespace quarnel
