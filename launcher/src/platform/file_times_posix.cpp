/*
 * Reads a path's size and modification time through stat, in nanoseconds since 1970.
 */
#include <sys/stat.h>

#include "platform/file_times.h"

namespace quarnel::platform {

std::optional<FileTimes> read_file_times(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // A time before 1970 gives nothing, and a negative size would become huge in the unsigned cast.
  if (info.st_mtim.tv_sec < 0 || info.st_size < 0) return std::nullopt;
  FileTimes times;
  times.size = static_cast<std::uint64_t>(info.st_size);
  times.modified = static_cast<Nanoseconds>(info.st_mtim.tv_sec) * 1000000000u +
                   static_cast<Nanoseconds>(info.st_mtim.tv_nsec);
  return times;
}

}  // namespace quarnel::platform
