#include "window/fonts.h"

#include <algorithm>

namespace quarnel {

void FontSet::add(FontFamily family, float baked_size, ImFont* font) {
  fonts_.push_back({family, baked_size, font});
}

FontChoice FontSet::pick(FontFamily family, float size) const {
  const Baked* above = nullptr;
  const Baked* largest = nullptr;
  for (const Baked& baked : fonts_) {
    if (baked.family != family) continue;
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
  return {chosen->font, size};
}

}  // namespace quarnel
