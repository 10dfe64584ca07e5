#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct stbtt_fontinfo;

namespace quarnel {

// Which characters a TrueType face (the first one of a collection) has a glyph for, read from
// its character map. Nothing for bytes that are not a face. The bytes must outlive it.
class FaceCharacters {
 public:
  explicit FaceCharacters(std::span<const std::uint8_t> face);
  ~FaceCharacters();
  FaceCharacters(FaceCharacters&&) noexcept;
  FaceCharacters& operator=(FaceCharacters&&) noexcept;

  bool has(char32_t c) const;

 private:
  std::unique_ptr<stbtt_fontinfo> info_;
};

}  // namespace quarnel
