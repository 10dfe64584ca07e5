#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/kinds.h"
#include "feed/feed.h"

namespace quarnel {

// One entry of the news panel, made from a news item or a changelog entry.
struct NewsEntry {
  std::string date;
  std::string title;
  std::string build;
  std::vector<std::string> lines;  // a news item's text as one line (none when empty), or the
                                   // changelog entry's lines
  std::optional<std::string> url;
  std::optional<std::string> image;
  FeedTag tag = FeedTag::news;

  bool operator==(const NewsEntry&) const = default;
};

// Every news item in order, then every changelog entry in order.
std::vector<NewsEntry> news_entries(const Feed& feed);

// The picture addresses of the entries in their order, each once.
std::vector<std::string> picture_addresses(const std::vector<NewsEntry>& entries);

}  // namespace quarnel
