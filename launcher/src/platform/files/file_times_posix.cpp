/*
 * Answers each query with one stat call: read_file_times follows links, while examine_entry uses
 * lstat, so a link comes out as other.
 */
#include <sys/stat.h>

#include "platform/files/file_times.h"

namespace quarnel::platform {

namespace {

std::optional<FileTimes> times_of(const struct stat& info) {
  if (info.st_mtim.tv_sec < 0 || info.st_size < 0) return std::nullopt;
  FileTimes times;
  times.size = static_cast<std::uint64_t>(info.st_size);
  // Widened before multiplying, so the product cannot overflow: 5 s and 20 ns give 5000000020.
  times.modified = static_cast<Nanoseconds>(info.st_mtim.tv_sec) * 1000000000u +
                   static_cast<Nanoseconds>(info.st_mtim.tv_nsec);
  return times;
}

}  // namespace

std::optional<FileTimes> read_file_times(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return times_of(info);
}

EntryInfo examine_entry(const std::filesystem::path& path) {
  struct stat info {};
  // Any failure, not only an absent path, comes back as missing.
  if (::lstat(path.c_str(), &info) != 0) return {};
  if (S_ISDIR(info.st_mode)) return {EntryKind::folder, std::nullopt};
  if (!S_ISREG(info.st_mode)) return {EntryKind::other, std::nullopt};
  return {EntryKind::regular, times_of(info)};
}

}  // namespace quarnel::platform
