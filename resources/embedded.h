#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quarnel::resources {

std::span<const std::uint8_t> alegreya_font();     // Alegreya Sans Medium TTF
std::span<const std::uint8_t> cinzel_font();       // Cinzel Regular TTF
std::span<const std::uint8_t> fallback_font();     // DejaVu Sans TTF, for glyphs the two lack
std::span<const std::uint8_t> symbol_font();       // Symbola TTF: symbols and emoji, after DejaVu
std::span<const std::uint8_t> cjk_font();          // WenQuanYi Micro Hei TTC: CJK, after Symbola
std::span<const std::uint8_t> window_icon_rgba();  // 128*128*4 bytes, rows top to bottom

// The encoded PNG or JPEG of a built-in picture by its texture name ("hero", "logo",
// "c_tl", "c_tr", "c_bl", "c_br", "crest", "btn", "news_update", "news_news",
// "news_event", "news_notice"); empty for an unknown name.
std::span<const std::uint8_t> picture(std::string_view name);

}  // namespace quarnel::resources
