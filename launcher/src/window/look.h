#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "window/fonts.h"
#include "window/glyph_set.h"

struct ImGuiStyle;

namespace quarnel {

// The bytes the look is made of. The program passes its embedded resources; tests pass their own.
struct LookResources {
  std::span<const std::uint8_t> alegreya_font;  // Alegreya Sans Medium, TrueType
  std::span<const std::uint8_t> cinzel_font;    // Cinzel Regular, TrueType
  std::span<const std::uint8_t> fallback_font;  // glyphs the two faces lack; may be empty
  std::span<const std::uint8_t> symbol_font;    // symbols and emoji the others lack; may be empty
  std::span<const std::uint8_t> cjk_font;       // Chinese, Japanese and Korean; may be empty
  std::span<const std::uint8_t> window_icon_rgba;  // 128 x 128 RGBA, rows top to bottom
  // The encoded PNG or JPEG of a built-in picture by its texture name; empty when unknown.
  std::function<std::span<const std::uint8_t>(std::string_view name)> picture;
};

// The toolkit's body size of the proportional family.
inline constexpr float kBodyTextSize = 14.0f;

// Registers the fonts and families in the current toolkit context's atlas with the glyphs of the
// set (the body size of the proportional family becomes the default font) and applies the
// theme. Every size is baked at the window's design scale (design_scale_for), the scale the
// screens multiply their sizes by, so that text is drawn at a baked size at any display scale.
// Call before a window's first frame, and again on a cleared atlas when the glyphs grow; the
// resources and the glyph set must outlive the atlas.
FontSet install_look(const LookResources& resources, const GlyphSet& glyphs, float scale);

// The toolkit's dark theme with the launcher's changes, its sizes at the scale.
void apply_theme(ImGuiStyle& style, float scale);

}  // namespace quarnel
