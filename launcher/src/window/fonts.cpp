/*
 * Holds each family's baked fonts by size and answers a request with the nearest usable one,
 * noting sizes that had no exact match.
 */
#include "window/fonts.h"

#include <algorithm>

namespace quarnel {

// The range check precedes the cast: with a 16-bit ImWchar, 0x1F600 would wrap to 0xF600 and find
// another glyph.
bool BakedCoverage::has(std::size_t face, char32_t c) const {
  const ImFont* font = face < fonts_.faces.size() ? fonts_.faces[face] : nullptr;
  return font != nullptr && c <= IM_UNICODE_CODEPOINT_MAX &&
         font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

void FontSet::add(FontFamily family, float baked_size, FaceFonts fonts) {
  fonts_.push_back({family, baked_size, std::move(fonts)});
}

FontChoice FontSet::pick(FontFamily family, float size) const {
  const Baked* above = nullptr;
  const Baked* largest = nullptr;
  for (const Baked& baked : fonts_) {
    if (baked.family != family) continue;
    // With 16 and 24 baked, asking for 20 picks 24, and asking for 40 falls back to 24.
    if (baked.size >= size && (above == nullptr || baked.size < above->size)) above = &baked;
    if (largest == nullptr || baked.size > largest->size) largest = &baked;
  }
  const Baked* chosen = above != nullptr ? above : largest;
  if (chosen == nullptr) return {};
  const FontSize asked{family, size};
  if (chosen->size != size &&
      std::find(unbaked_.begin(), unbaked_.end(), asked) == unbaked_.end()) {
    unbaked_.push_back(asked);
  }
  return {chosen->fonts.first(), &chosen->fonts, size};
}

}  // namespace quarnel
