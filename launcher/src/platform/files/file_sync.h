#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace quarnel::platform {

// Creates or truncates the file, writes all bytes and flushes them to the disk before returning.
std::error_code write_file_durably(const std::filesystem::path& path, std::string_view bytes);

// Flushes a file that is already written to the disk, so that a rename that follows can never
// leave its name on an empty or partial file after a power cut.
std::error_code sync_file(const std::filesystem::path& path);

// Flushes a folder's list of names (new and renamed entries) to the disk. Where the system
// keeps folder changes in its own journal this does nothing.
std::error_code sync_folder(const std::filesystem::path& path);

}  // namespace quarnel::platform
