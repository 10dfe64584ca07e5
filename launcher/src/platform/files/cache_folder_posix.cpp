/*
 * Picks the cache folder from the environment, XDG_CACHE_HOME first and HOME second.
 */
#include "common/path_text.h"
#include "platform/files/cache_folder.h"

namespace quarnel::platform {

std::optional<std::filesystem::path> user_cache_folder(const Environment& environment) {
  // A relative XDG_CACHE_HOME is invalid and is ignored.
  if (const auto cache_home = environment.usable_text("XDG_CACHE_HOME");
      cache_home && cache_home->starts_with('/')) {
    return path_from_text(*cache_home) / "quarnel-of-vormi";
  }
  // With XDG_CACHE_HOME "cache" and HOME "/home/u" the result is
  // "/home/u/.cache/quarnel-of-vormi".
  if (const auto home = environment.usable_text("HOME")) {
    return path_from_text(*home) / ".cache" / "quarnel-of-vormi";
  }
  return std::nullopt;
}

}  // namespace quarnel::platform
