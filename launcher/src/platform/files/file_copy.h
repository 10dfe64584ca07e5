#pragma once

#include <filesystem>
#include <system_error>

namespace quarnel::platform {

// Copies the bytes and permissions of the regular file `from` over `to` (created when missing,
// emptied otherwise). A failure is the system's own reason, a full disk being "No space left on
// device" (the standard library's copy reports some of them as an input/output error).
std::error_code copy_file_bytes(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace quarnel::platform
