/*
 * Multiplies the blocks open to unprivileged users by f_frsize, the unit they are counted in: 1000
 * blocks of 4096 bytes give 4,096,000.
 */
#include <sys/statvfs.h>

#include "platform/files/disk_space.h"

namespace quarnel::platform {

std::optional<std::uint64_t> free_disk_space(const std::filesystem::path& path) {
  struct statvfs volume {};
  if (::statvfs(path.c_str(), &volume) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(volume.f_bavail) * static_cast<std::uint64_t>(volume.f_frsize);
}

}  // namespace quarnel::platform
