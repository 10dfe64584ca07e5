/*
 * Gives the rest of the program its fonts, window icon and pictures as byte spans over data built
 * into the executable. Fonts and icon each have a function that forwards to a generated accessor,
 * while pictures are looked up by name in a fixed table.
 */
#include "resources/embedded.h"

#include <array>
#include <utility>

// The accessors written by the build from the files (cmake/embed.cmake).
namespace quarnel::resources::embedded {
// These declarations must match the generated definitions in name and namespace; a mismatch shows
// up only when linking.
std::span<const std::uint8_t> alegreya();
std::span<const std::uint8_t> cinzel();
std::span<const std::uint8_t> dejavu_sans();
std::span<const std::uint8_t> symbola();
std::span<const std::uint8_t> wqy_microhei();
std::span<const std::uint8_t> window_icon();
std::span<const std::uint8_t> picture_hero();
std::span<const std::uint8_t> picture_logo();
std::span<const std::uint8_t> picture_c_tl();
std::span<const std::uint8_t> picture_c_tr();
std::span<const std::uint8_t> picture_c_bl();
std::span<const std::uint8_t> picture_c_br();
std::span<const std::uint8_t> picture_crest();
std::span<const std::uint8_t> picture_btn();
std::span<const std::uint8_t> picture_news_update();
std::span<const std::uint8_t> picture_news_news();
std::span<const std::uint8_t> picture_news_event();
std::span<const std::uint8_t> picture_news_notice();
}  // namespace quarnel::resources::embedded

namespace quarnel::resources {

std::span<const std::uint8_t> alegreya_font() { return embedded::alegreya(); }
std::span<const std::uint8_t> cinzel_font() { return embedded::cinzel(); }
std::span<const std::uint8_t> fallback_font() { return embedded::dejavu_sans(); }
std::span<const std::uint8_t> symbol_font() { return embedded::symbola(); }
std::span<const std::uint8_t> cjk_font() { return embedded::wqy_microhei(); }
std::span<const std::uint8_t> window_icon_rgba() { return embedded::window_icon(); }

std::span<const std::uint8_t> picture(std::string_view name) {
  using Accessor = std::span<const std::uint8_t> (*)();
  // The array size must equal the number of rows. One row too many does not compile, but one too
  // few leaves an entry with an empty name and a null accessor, which picture("") would match and
  // call. A new picture therefore needs its declaration above, its row and a larger size.
  static constexpr std::array<std::pair<std::string_view, Accessor>, 12> kPictures{{
      {"hero", embedded::picture_hero},
      {"logo", embedded::picture_logo},
      {"c_tl", embedded::picture_c_tl},
      {"c_tr", embedded::picture_c_tr},
      {"c_bl", embedded::picture_c_bl},
      {"c_br", embedded::picture_c_br},
      {"crest", embedded::picture_crest},
      {"btn", embedded::picture_btn},
      {"news_update", embedded::picture_news_update},
      {"news_news", embedded::picture_news_news},
      {"news_event", embedded::picture_news_event},
      {"news_notice", embedded::picture_news_notice},
  }};
  for (const auto& [picture_name, accessor] : kPictures) {
    // The comparison is exact and case-sensitive: "hero" is found, "Hero" is not.
    if (picture_name == name) return accessor();
  }
  // An unknown name is no error here, so callers have to test the span for emptiness before
  // decoding it.
  return {};
}

}  // namespace quarnel::resources
