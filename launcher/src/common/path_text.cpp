/*
 * Converts through char8_t strings, because on Windows a path built from plain char text is not
 * read as UTF-8.
 */
#include "common/path_text.h"

namespace quarnel {

std::string display_path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path path_from_text(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace quarnel
