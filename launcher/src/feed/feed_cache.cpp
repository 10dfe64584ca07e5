#include "feed/feed_cache.h"

#include <mutex>

#include "common/file_text.h"
#include "config/data_folder.h"
#include "feed/parse_feed.h"
#include "platform/files/atomic_file.h"

namespace quarnel {
namespace {

// Feed jobs overlap when the language is switched quickly, and all of them write through the
// same temporary name; one at a time keeps one job from renaming another's half-written file.
std::mutex& cache_write_mutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

bool store_feed_cache(const std::filesystem::path& game_folder, std::string_view document) {
  const std::filesystem::path target = DataFolder(game_folder).feed();
  std::lock_guard lock(cache_write_mutex());
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  if (error) return false;
  if (platform::replace_file_atomically(target, document)) return true;
  std::filesystem::remove(platform::temporary_sibling(target), error);
  return false;
}

std::optional<std::string> read_feed_cache(const std::filesystem::path& game_folder) {
  auto text = read_file_text(DataFolder(game_folder).feed(), kMaxFeedBytes);
  if (!text) return std::nullopt;
  return std::move(*text);
}

std::optional<Feed> read_cached_feed(const std::filesystem::path& game_folder, Lang lang) {
  const auto document = read_feed_cache(game_folder);
  if (!document) return std::nullopt;
  auto feed = parse_feed(*document, lang);
  if (!feed) return std::nullopt;
  return std::move(*feed);
}

}  // namespace quarnel
