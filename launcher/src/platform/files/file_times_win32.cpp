/*
 * Reads a file's size and last-write time, and the kind of entry at a path. read_file_times opens
 * the path and asks the handle, so it describes a link's target; examine_entry asks by path and
 * describes the link itself. Both convert the system's values through times_of.
 */
#include <windows.h>

#include "platform/files/file_times.h"

namespace quarnel::platform {

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kUnixEpochInFileTime = 116444736000000000ull;

// Sizes and times arrive as 32-bit halves: a high size of 1 and a low size of 5 make 4294967301
// bytes.
std::optional<FileTimes> times_of(FILETIME last_write, DWORD size_high, DWORD size_low) {
  const std::uint64_t written =
      (static_cast<std::uint64_t>(last_write.dwHighDateTime) << 32) | last_write.dwLowDateTime;
  // This also keeps the unsigned subtraction below from wrapping around.
  if (written < kUnixEpochInFileTime) return std::nullopt;
  FileTimes times;
  times.size = (static_cast<std::uint64_t>(size_high) << 32) | size_low;
  // One step is 100 ns, so 3 steps after the epoch give 300.
  times.modified = static_cast<Nanoseconds>(written - kUnixEpochInFileTime) * 100u;
  return times;
}

}  // namespace

std::optional<FileTimes> read_file_times(const std::filesystem::path& path) {
  // Opening the path follows links, as the other systems' stat does.
  HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL read = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!read) return std::nullopt;
  return times_of(info.ftLastWriteTime, info.nFileSizeHigh, info.nFileSizeLow);
}

EntryInfo examine_entry(const std::filesystem::path& path) {
  // The attributes of the path itself: a reparse point (link or junction) is not followed.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Any failure, denied access included, reads as missing.
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
  // Tested before the folder bit, since a junction or folder link carries both.
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return {EntryKind::other, std::nullopt};
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {EntryKind::folder, std::nullopt};
  }
  return {EntryKind::regular,
          times_of(data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow)};
}

}  // namespace quarnel::platform
