/*
 * Reads a path's size and last write time through a short-lived handle and shifts the time from
 * the 1601 epoch to 1970, in nanoseconds.
 */
#include <windows.h>

#include "platform/file_times.h"

namespace quarnel::platform {

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kUnixEpochInFileTime = 116444736000000000ull;

}  // namespace

// FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened as well as a file.
std::optional<FileTimes> read_file_times(const std::filesystem::path& path) {
  // Opening the path follows links, as the other systems' stat does.
  HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL read = GetFileInformationByHandle(file, &info);
  // Closed before the result is looked at, so both outcomes release the handle.
  CloseHandle(file);
  if (!read) return std::nullopt;
  const std::uint64_t written =
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime;
  // The subtraction below is unsigned and would wrap for a time before 1970.
  if (written < kUnixEpochInFileTime) return std::nullopt;
  FileTimes times;
  times.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // 10,000,000 intervals past the epoch become 1,000,000,000 ns, one second.
  times.modified = static_cast<Nanoseconds>(written - kUnixEpochInFileTime) * 100u;
  return times;
}

}  // namespace quarnel::platform
