#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace quarnel::platform {

// Creates or truncates the file, writes all bytes and flushes them to the disk before returning.
std::error_code write_file_durably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quarnel::platform
