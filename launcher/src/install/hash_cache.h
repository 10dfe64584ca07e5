#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/update_error.h"
#include "config/data_folder.h"
#include "install/file_stamp.h"

namespace quarnel {

// What was known of a file when its SHA-256 was last computed.
struct CacheEntry {
  std::uint64_t size = 0;
  platform::Nanoseconds modified = 0;
  std::string sha256;  // 64 lower-case hexadecimal digits

  bool operator==(const CacheEntry&) const = default;
};

// Relative path, exactly as the manifest writes it, to its cache entry; ordered by bytes. The
// paths are only ever looked up with paths of the verified list, never joined to a folder.
using HashCache = std::map<std::string, CacheEntry>;

// hashcache.txt: one line per path with size, last-write time and SHA-256, separated by tabs.
// Lines that do not hold exactly such four fields are skipped; a later line for a path wins.
HashCache parse_hash_cache(std::string_view text);
std::string hash_cache_text(const HashCache& cache);

// Reads hashcache.txt of a data folder; anything unreadable is an empty cache.
HashCache read_hash_cache(const DataFolder& data);
// Replaces hashcache.txt. The update drops a failure, as the cache only saves time.
Result<void, UpdateError> write_hash_cache(const DataFolder& data, const HashCache& cache);

// The cached SHA-256 of a path when the file still has the stamp it had when it was hashed.
std::optional<std::string> cached_sha256(const HashCache& cache, const std::string& path,
                                         const FileStamp& stamp);

// The cache entry for a file just hashed or installed.
CacheEntry make_cache_entry(const FileStamp& stamp, std::string sha256);

}  // namespace quarnel
