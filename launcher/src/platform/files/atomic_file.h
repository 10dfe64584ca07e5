#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/result.h"

namespace quarnel::platform {

// Which step of an atomic replacement failed.
struct ReplaceFailure {
  enum class Step { write, rename } step;
  std::error_code error;
};

// The sibling used to write `target`: its extension replaced by "tmp".
std::filesystem::path temporary_sibling(const std::filesystem::path& target);

// Writes the text to the temporary sibling, flushes it to the disk, then renames it over the
// target in one step, so the target is always either the old or the new content.
Result<void, ReplaceFailure> replace_file_atomically(const std::filesystem::path& target,
                                                     std::string_view text);

}  // namespace quarnel::platform
