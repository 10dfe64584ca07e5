#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/result.h"

namespace quarnel {

// Reads a whole regular file. Files larger than max_bytes fail with file_too_large.
Result<std::string, std::error_code> read_file_text(const std::filesystem::path& path,
                                                    std::uintmax_t max_bytes = 64u << 20);

// The system's description of an error, as shown after "operation: ".
std::string system_text(const std::error_code& error);

}  // namespace quarnel
