#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quarnel {

// A path as the user sees it and as it is written into the registry and shortcuts: UTF-8 in the
// system's own separators.
std::string display_path(const std::filesystem::path& path);

// The path a UTF-8 text names.
std::filesystem::path path_from_text(std::string_view text);

}  // namespace quarnel
