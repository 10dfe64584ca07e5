/*
 * Defines a colour of four bytes, its conversion to the packed form ImGui draws with, and the
 * fixed colours built from it.
 */
#pragma once

#include <imgui.h>

#include <cstdint>

namespace quarnel {

// An 8-bit colour with unpremultiplied alpha.
struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  // Opaque by default, so colours given as three values are solid.
  std::uint8_t a = 255;

  constexpr Colour with_alpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Colour&) const = default;
};

// IM_COL32 packs the channels in the order ImGui was configured for, so callers need not know it.
constexpr ImU32 to_imgui(Colour colour) { return IM_COL32(colour.r, colour.g, colour.b, colour.a); }

// The colours the launcher's own painting uses again and again.
namespace palette {
inline constexpr Colour background{14, 11, 10};
inline constexpr Colour text_light{226, 216, 204};
inline constexpr Colour text_muted{156, 142, 130};
inline constexpr Colour text_soft{200, 188, 174};
inline constexpr Colour gold{232, 190, 110};
inline constexpr Colour ember{224, 78, 26};
inline constexpr Colour bronze{120, 88, 44};
inline constexpr Colour dark_outline{62, 46, 37};
inline constexpr Colour error_red{240, 98, 84};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour black{0, 0, 0};
inline constexpr Colour transparent{0, 0, 0, 0};
}  // namespace palette

}  // namespace quarnel
