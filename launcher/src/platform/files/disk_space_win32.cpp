/*
 * Finds the root of the path's volume, which GetDiskFreeSpaceW needs, and turns its free clusters
 * into bytes.
 */
#include <windows.h>

#include "platform/files/disk_space.h"

namespace quarnel::platform {

std::optional<std::uint64_t> free_disk_space(const std::filesystem::path& path) {
  wchar_t volume[MAX_PATH + 1];
  if (!GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1)) return std::nullopt;
  DWORD sectors_per_cluster = 0;
  DWORD bytes_per_sector = 0;
  DWORD free_clusters = 0;
  DWORD total_clusters = 0;
  if (!GetDiskFreeSpaceW(volume, &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                         &total_clusters)) {
    return std::nullopt;
  }
  // Widening the first factor keeps the product in 64 bits: 8 * 512 * 2,000,000 is 8,192,000,000,
  // beyond 32 bits.
  return static_cast<std::uint64_t>(sectors_per_cluster) * bytes_per_sector * free_clusters;
}

}  // namespace quarnel::platform
