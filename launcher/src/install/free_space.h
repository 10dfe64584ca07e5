#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/result.h"
#include "common/update_error.h"
#include "manifest/native_list.h"

namespace quarnel {

// Bytes still to be written for the download list: the total less what already lies in the
// stage folder, plus 256 MiB of headroom when there is anything to download at all.
std::uint64_t bytes_needed(const std::filesystem::path& stage,
                           const std::vector<FileEntry>& downloads, std::uint64_t total);

// NoSpace when the volume has less free space than needed; no check when the free space
// could not be read.
Result<void, UpdateError> check_free_space(std::uint64_t needed,
                                           std::optional<std::uint64_t> free_bytes);

}  // namespace quarnel
