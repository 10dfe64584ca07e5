/*
 * Loads a face through stb_truetype once and answers lookups from it; when loading fails, no
 * character is found.
 */
#include "window/face_characters.h"

#include <stb_truetype.h>

namespace quarnel {

FaceCharacters::FaceCharacters(std::span<const std::uint8_t> face) {
  if (face.empty()) return;
  const int offset = stbtt_GetFontOffsetForIndex(face.data(), 0);
  if (offset < 0) return;
  auto info = std::make_unique<stbtt_fontinfo>();
  if (stbtt_InitFont(info.get(), face.data(), offset) != 0) info_ = std::move(info);
}

// Defined here, where stbtt_fontinfo is a complete type, as unique_ptr needs to delete it.
FaceCharacters::~FaceCharacters() = default;
FaceCharacters::FaceCharacters(FaceCharacters&&) noexcept = default;
FaceCharacters& FaceCharacters::operator=(FaceCharacters&&) noexcept = default;

bool FaceCharacters::has(char32_t c) const {
  // The toolkit draws a tab as spaces.
  if (c == U'\t') c = U' ';
  // Glyph 0 is the face's missing-glyph shape, so it counts as not found.
  return info_ != nullptr && stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c)) != 0;
}

}  // namespace quarnel
