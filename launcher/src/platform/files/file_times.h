#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quarnel::platform {

// Nanoseconds since 1970-01-01 00:00 UTC. 64 bits are not enough for the range of Windows file
// times expressed in nanoseconds.
__extension__ using Nanoseconds = unsigned __int128;

struct FileTimes {
  std::uint64_t size = 0;
  Nanoseconds modified = 0;  // last-write time

  bool operator==(const FileTimes&) const = default;
};

// The size and last-write time of the file a path names (links are followed). Nothing when it
// cannot be examined or was last written before 1970-01-01 00:00 UTC.
std::optional<FileTimes> read_file_times(const std::filesystem::path& path);

enum class EntryKind { missing, regular, folder, other };  // other: a link, FIFO, device...

// What stands at a path itself (a link is looked at, never followed), with the times of a
// regular file, in one look at the file system: the check of an installed game asks this for
// every listed file.
struct EntryInfo {
  EntryKind kind = EntryKind::missing;
  std::optional<FileTimes> times;  // regular files last written since 1970 only
};
EntryInfo examine_entry(const std::filesystem::path& path);

}  // namespace quarnel::platform
