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
    if (entry.image &&
        std::find(addresses.begin(), addresses.end(), *entry.image) == addresses.end()) {
      addresses.push_back(*entry.image);
    }
  }
  return addresses;
}

void keep_selected_shown(CarouselPosition& position) {
  if (position.selected < position.first_shown) {
    position.first_shown = position.selected;
  } else if (position.selected >= position.first_shown + kCarouselSlots) {
    position.first_shown = position.selected - (kCarouselSlots - 1);
  }
}

void fit_carousel(CarouselPosition& position, std::size_t count) {
  if (count == 0) return;
  position.selected = std::min(position.selected, count - 1);
  position.first_shown =
      std::min(position.first_shown, count > kCarouselSlots ? count - kCarouselSlots : 0);
  keep_selected_shown(position);
}

}  // namespace quarnel
