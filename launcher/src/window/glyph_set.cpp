/*
 * Decides which characters each font face is baked with and keeps them as range lists for the
 * atlas. The constructor first hands fixed characters that the first face lacks to later faces,
 * then builds the ranges and copies them as the own ranges, before any text can change them. Added
 * texts are split into lines and runs, and each run's characters go into the set of the face that
 * draws it. The range lists are rebuilt from those sets only when one of them grew.
 */
#include "window/glyph_set.h"

#include <utility>

#include "common/utf8.h"
#include "window/text_runs.h"

namespace quarnel {
namespace {

// Latin with its accents, the dashes, quotes, bullet and ellipsis, the euro sign, the news
// detail's bullet and the replacement character.
constexpr std::array<std::pair<char32_t, char32_t>, 8> kFixed = {{
    {0x0020, 0x017F},
    {0x2013, 0x2014},
    {0x2018, 0x201E},
    {0x2022, 0x2022},
    {0x2026, 0x2026},
    {0x20AC, 0x20AC},
    {0x25C6, 0x25C6},
    {0xFFFD, 0xFFFD},
}};

// What a shortened text ends with (fit_text), in whatever face its last run is.
constexpr char32_t kEllipsis = 0x2026;

bool in_fixed(char32_t c) {
  for (const auto& [first, last] : kFixed) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

bool bakeable(char32_t c) {
  // Control characters draw nothing; the toolkit's characters may be 16-bit only.
  return c >= 0x20 && c <= IM_UNICODE_CODEPOINT_MAX && !(c >= 0x7F && c < 0xA0);
}

// Relies on the set being sorted: 0x41, 0x42, 0x43, 0x50 become the pairs 0x41-0x43 and 0x50-0x50.
// The casts lose nothing because bakeable has bounded every character in the set.
void append_ranges(std::vector<ImWchar>& ranges, const std::set<char32_t>& chars) {
  for (auto it = chars.begin(); it != chars.end();) {
    const char32_t first = *it;
    char32_t last = first;
    for (++it; it != chars.end() && *it == last + 1; ++it) last = *it;
    ranges.push_back(static_cast<ImWchar>(first));
    ranges.push_back(static_cast<ImWchar>(last));
  }
}

std::u32string_view next_line(std::u32string_view& text) {
  const std::size_t end = text.find(U'\n');
  const std::u32string_view line = text.substr(0, end);
  // Without the npos case, end + 1 would wrap to 0, nothing would be removed and the loop in
  // add_text would never end.
  text.remove_prefix(end == std::u32string_view::npos ? text.size() : end + 1);
  return line;
}

}  // namespace

GlyphSet::GlyphSet(const LookAssets& assets) {
  // This order is what family_of indexes by: proportional at 0, title at 1.
  for (const FontFamily family : {FontFamily::proportional, FontFamily::title}) {
    FamilyFaces faces = family_faces(assets, family);
    FaceFileCoverage coverage(faces);
    std::vector<FaceGlyphs> glyphs(faces.faces.size());
    families_.push_back({std::move(faces), std::move(coverage), std::move(glyphs)});
  }
  for (Family& family : families_) {
    route_fixed_characters(family);
    make_ranges(family);
    for (FaceGlyphs& face : family.glyphs) face.own_ranges = face.ranges;
  }
}

// A fixed character the first face lacks is baked in the first face after it that has it, as
// a text of that one character would be drawn.
void GlyphSet::route_fixed_characters(Family& family) {
  if (family.glyphs.empty()) return;
  for (const auto& [first, last] : kFixed) {
    for (char32_t c = first; c <= last; ++c) {
      // The first range also spans 0x7F to 0x9F, which bakeable drops here. A character that no
      // face has is left out silently.
      if (!bakeable(c) || family.coverage.has(0, c)) continue;
      for (std::size_t face = 1; face < family.glyphs.size(); ++face) {
        if (!family.coverage.has(face, c)) continue;
        family.glyphs[face].chars.insert(c);
        break;
      }
    }
  }
}

bool GlyphSet::add_text(std::string_view text) {
  const std::vector<char32_t> decoded = decode_utf8_lossy(text);
  std::u32string_view rest(decoded.data(), decoded.size());
  bool grew = false;
  while (!rest.empty()) {
    const std::u32string_view line = next_line(rest);
    // The call stands before the ||, here and below, so that it still runs once grew is true; the
    // other way round, later characters would be skipped.
    for (Family& family : families_) grew = add_line(family, line) || grew;
  }
  if (grew) {
    for (Family& family : families_) make_ranges(family);
  }
  return grew;
}

bool GlyphSet::add_line(Family& family, std::u32string_view line) {
  bool grew = false;
  const TextDirection direction = paragraph_direction(line);
  for (const TextRun& run : display_runs(line, direction, family.coverage)) {
    for (char32_t c : run.text) grew = add_char(family, run.face, c) || grew;
    // Each run gets the ellipsis, since shortening may cut the text in any of them.
    if (family.coverage.has(run.face, kEllipsis))
      grew = add_char(family, run.face, kEllipsis) || grew;
  }
  return grew;
}

bool GlyphSet::add_char(Family& family, std::size_t face, char32_t c) {
  if (!bakeable(c) || face >= family.glyphs.size()) return false;
  // The first face already has these through make_ranges. In a later face the same character must
  // still be added, as a run can be drawn there.
  if (face == 0 && in_fixed(c)) return false;
  if (!family.glyphs[face].chars.insert(c).second) return false;
  added_.insert(c);
  return true;
}

void GlyphSet::make_ranges(Family& family) {
  for (std::size_t face = 0; face < family.glyphs.size(); ++face) {
    std::vector<ImWchar>& ranges = family.glyphs[face].ranges;
    ranges.clear();
    // The fixed ranges never overlap the set that follows: add_char refuses fixed characters for
    // face 0, and routing starts at face 1.
    if (face == 0) {
      for (const auto& [first, last] : kFixed) {
        ranges.push_back(static_cast<ImWchar>(first));
        ranges.push_back(static_cast<ImWchar>(last));
      }
    }
    append_ranges(ranges, family.glyphs[face].chars);
    // An empty list gets no terminator, so that ranges can tell it apart and return null.
    if (!ranges.empty()) ranges.push_back(0);
  }
}

const ImWchar* GlyphSet::ranges(FontFamily family, std::size_t face) const {
  const Family& chosen = family_of(family);
  if (face >= chosen.glyphs.size() || chosen.glyphs[face].ranges.empty()) return nullptr;
  return chosen.glyphs[face].ranges.data();
}

const ImWchar* GlyphSet::own_ranges(FontFamily family, std::size_t face) const {
  const Family& chosen = family_of(family);
  if (face >= chosen.glyphs.size() || chosen.glyphs[face].own_ranges.empty()) return nullptr;
  return chosen.glyphs[face].own_ranges.data();
}

}  // namespace quarnel
