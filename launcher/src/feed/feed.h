#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/kinds.h"

namespace quarnel {

// The largest feed document the launcher reads, fetched or cached.
inline constexpr std::uint64_t kMaxFeedBytes = 131072;
inline constexpr std::size_t kMaxFeedEntries = 10;
inline constexpr std::size_t kMaxChangelogLines = 12;

struct NewsItem {
  std::string date;
  std::string title;
  std::string text;
  std::string build;
  std::optional<std::string> url;
  std::optional<std::string> image;
  FeedTag tag = FeedTag::news;

  bool operator==(const NewsItem&) const = default;
};

struct ChangelogEntry {
  std::string date;
  std::string title;
  std::vector<std::string> lines;
  std::string build;
  std::optional<std::string> url;
  std::optional<std::string> image;
  FeedTag tag = FeedTag::update;

  bool operator==(const ChangelogEntry&) const = default;
};

// Both lists keep the document's order.
struct Feed {
  std::vector<NewsItem> news;
  std::vector<ChangelogEntry> changelog;

  bool operator==(const Feed&) const = default;
};

// Why a document was refused; never shown, it only makes the document unusable.
enum class FeedParseError : std::uint8_t { too_large, malformed, not_a_feed };

// The one message of a feed job: a fresh feed, the cached copy, or none.
struct FeedOutcome {
  std::optional<Feed> feed;
  bool cached = false;

  bool operator==(const FeedOutcome&) const = default;
};

}  // namespace quarnel
