#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/result.h"

namespace quarnel {

// Streams the file through SHA-256 in 1 MiB blocks; the digest as lower-case hexadecimal.
Result<std::string, std::error_code> sha256_file(const std::filesystem::path& path);

// Streams `length` bytes from `offset` of the file through SHA-256 in 1 MiB blocks; fails when
// the file holds fewer bytes than asked for.
Result<std::string, std::error_code> sha256_file_range(const std::filesystem::path& path,
                                                       std::uint64_t offset, std::uint64_t length);

// SHA-256 of bytes in memory, as lower-case hexadecimal.
std::string sha256_hex(std::string_view bytes);

}  // namespace quarnel
