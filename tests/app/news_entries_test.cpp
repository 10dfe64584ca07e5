/*
 * Checks that news_entries turns a Feed into one list of NewsEntry values, with the news items
 * ahead of the changelog items although the changelog is filled first here.
 */
#include "app/news_entries.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(NewsEntries, NewsItemsComeFirstAndAnEmptyTextGivesNoLine) {
  Feed feed;
  feed.changelog.push_back({"2024-05-02",
                            "Patch 3",
                            {"One", "Two"},
                            "b3",
                            std::nullopt,
                            "https://cdn.example.org/p.png",
                            FeedTag::update});
  // An empty text must become an empty list of lines, not a list holding one empty string, while
  // "Back up" becomes a list of exactly one line.
  feed.news.push_back(
      {"2024-05-01", "Festival", "", "", "https://example.org/f", std::nullopt, FeedTag::event});
  feed.news.push_back(
      {"", "Servers", "Back up", "b2", std::nullopt, std::nullopt, FeedTag::notice});

  EXPECT_EQ(
      news_entries(feed),
      (std::vector<NewsEntry>{
          {"2024-05-01", "Festival", "", {}, "https://example.org/f", std::nullopt, FeedTag::event},
          {"", "Servers", "b2", {"Back up"}, std::nullopt, std::nullopt, FeedTag::notice},
          {"2024-05-02",
           "Patch 3",
           "b3",
           {"One", "Two"},
           std::nullopt,
           "https://cdn.example.org/p.png",
           FeedTag::update},
      }));
}

}  // namespace
}  // namespace quarnel
