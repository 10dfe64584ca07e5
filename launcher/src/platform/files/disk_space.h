#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quarnel::platform {

// The bytes this user may still write on the volume that holds the path (an existing file or
// folder). Nothing when the system cannot tell.
std::optional<std::uint64_t> free_disk_space(const std::filesystem::path& path);

}  // namespace quarnel::platform
