#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "published_folder.h"

namespace quarnel::publish {

// The releases a folder has served, newest version first: its manifest.json, then the copies
// in its history that hold a lower version. A copy that cannot be read is refused by name, so
// nothing a player may still need is taken for unlisted.
Result<std::vector<CurrentRelease>, std::string> served_releases(
    const std::filesystem::path& folder);

// The first `keep` of them (at least the current one).
std::vector<CurrentRelease> newest_releases(std::vector<CurrentRelease> releases, std::size_t keep);

}  // namespace quarnel::publish
