#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/result.h"
#include "common/update_error.h"

namespace quarnel {

// The most bytes of launcher.json the launcher reads; a real one holds a few hundred.
inline constexpr std::uintmax_t kMaxConfigBytes = 1048576;

// The text of launcher.json in the game folder, read no further than a little past
// kMaxConfigBytes. The errors are Config: a larger file is config_too_large.
Result<std::string, UpdateError> read_config_file(const std::filesystem::path& folder);

}  // namespace quarnel
