#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quarnel::platform {

// Lets the user pick a folder in the system's picker, starting in `start` when it names one.
// Nothing when the user cancels or no picker is available. Blocks until the picker closes.
std::optional<std::filesystem::path> pick_folder(const std::filesystem::path& start,
                                                 std::string_view title);

}  // namespace quarnel::platform
