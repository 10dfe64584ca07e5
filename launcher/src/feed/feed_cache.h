#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/kinds.h"
#include "feed/feed.h"

namespace quarnel {

// The last feed received, kept in the data folder of the game folder (DataFolder::feed()).

// Replaces the cached document in one rename; on failure the previous copy stays as it was and
// no temporary file is left behind. Returns whether the new copy is in place.
bool store_feed_cache(const std::filesystem::path& game_folder, std::string_view document);

// The cached document, when it can be read and is not larger than a feed may be.
std::optional<std::string> read_feed_cache(const std::filesystem::path& game_folder);

// The cached document read as a feed in `lang`, when it can be read and is one.
std::optional<Feed> read_cached_feed(const std::filesystem::path& game_folder, Lang lang);

}  // namespace quarnel
