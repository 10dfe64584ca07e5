/*
 * Flattens the feed's two lists into one list of entries, from which the addresses of the pictures
 * to fetch are then gathered; both functions keep no state.
 */
#include "app/news_entries.h"

#include <algorithm>

namespace quarnel {

std::vector<NewsEntry> news_entries(const Feed& feed) {
  std::vector<NewsEntry> entries;
  entries.reserve(feed.news.size() + feed.changelog.size());
  for (const NewsItem& item : feed.news) {
    std::vector<std::string> lines;
    if (!item.text.empty()) lines.push_back(item.text);
    entries.push_back(
        {item.date, item.title, item.build, std::move(lines), item.url, item.image, item.tag});
  }
  for (const ChangelogEntry& entry : feed.changelog) {
    entries.push_back(
        {entry.date, entry.title, entry.build, entry.lines, entry.url, entry.image, entry.tag});
  }
  return entries;
}

std::vector<std::string> picture_addresses(const std::vector<NewsEntry>& entries) {
  std::vector<std::string> addresses;
  for (const NewsEntry& entry : entries) {
    // Entries without an image are skipped. The linear search keeps the order of first appearance:
    // images b, a, b give b, a.
    if (entry.image &&
        std::find(addresses.begin(), addresses.end(), *entry.image) == addresses.end()) {
      addresses.push_back(*entry.image);
    }
  }
  return addresses;
}

}  // namespace quarnel
