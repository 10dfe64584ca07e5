#pragma once

#include <filesystem>
#include <optional>

#include "platform/files/file_times.h"

namespace quarnel {

// A file's size and last-write time in nanoseconds since 1970. A cached hash is trusted only
// while both are unchanged.
using FileStamp = platform::FileTimes;

// Nothing when the file cannot be examined or was last written before 1970-01-01 00:00 UTC.
inline std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  return platform::read_file_times(path);
}

}  // namespace quarnel
