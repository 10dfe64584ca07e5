#pragma once

#include <filesystem>
#include <string_view>

namespace quarnel::platform {

// Shows the folder in the system's file manager, without waiting. False when nothing started.
bool open_in_file_manager(const std::filesystem::path& folder);

// Opens the address in the system's web browser, without waiting. The caller has checked the
// address; it is passed as one argument, never through a shell.
bool open_in_browser(std::string_view address);

}  // namespace quarnel::platform
