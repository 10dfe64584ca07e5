#include "window/glyph_set.h"

#include <array>
#include <utility>

#include "common/utf8.h"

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

}  // namespace

GlyphSet::GlyphSet() { make_ranges(); }

bool GlyphSet::add_text(std::string_view text) {
  bool grew = false;
  for (char32_t c : decode_utf8_lossy(text)) {
    if (!bakeable(c) || in_fixed(c)) continue;
    grew = added_.insert(c).second || grew;
  }
  if (grew) make_ranges();
  return grew;
}

void GlyphSet::make_ranges() {
  ranges_.clear();
  for (const auto& [first, last] : kFixed) {
    ranges_.push_back(static_cast<ImWchar>(first));
    ranges_.push_back(static_cast<ImWchar>(last));
  }
  for (auto it = added_.begin(); it != added_.end();) {
    const char32_t first = *it;
    char32_t last = first;
    for (++it; it != added_.end() && *it == last + 1; ++it) last = *it;
    ranges_.push_back(static_cast<ImWchar>(first));
    ranges_.push_back(static_cast<ImWchar>(last));
  }
  ranges_.push_back(0);
}

}  // namespace quarnel
