#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace quarnel {

// The bytes the look is made of. The program passes its embedded resources; tests pass their own.
struct LookAssets {
  std::span<const std::uint8_t> alegreya_font;  // Alegreya Sans Medium, TrueType
  std::span<const std::uint8_t> cinzel_font;    // Cinzel Regular, TrueType
  // Scripts the two faces lack (Hebrew, Arabic with its joining forms...) and every arrow; may
  // be empty.
  std::span<const std::uint8_t> fallback_font;
  std::span<const std::uint8_t> symbol_font;  // symbols and emoji the others lack; may be empty
  std::span<const std::uint8_t> cjk_font;     // Chinese, Japanese and Korean; may be empty
  std::span<const std::uint8_t> window_icon_rgba;  // 128 x 128 RGBA, rows top to bottom
  // The encoded PNG or JPEG of a built-in picture by its texture name; empty when unknown.
  std::function<std::span<const std::uint8_t>(std::string_view name)> picture;
};

}  // namespace quarnel
