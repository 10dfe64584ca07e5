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

TEST(FitCarousel, KeepsTheSelectedEntryWithinTheListAndAmongTheFourShown) {
  const struct {
    CarouselPosition before;
    std::size_t count;
    CarouselPosition after;
  } cases[] = {
      {{0, 0}, 3, {0, 0}},  {{3, 0}, 4, {3, 0}},  // the last slot
      {{9, 6}, 5, {4, 1}},                        // both past a shorter list
      {{2, 5}, 10, {2, 2}},                       // selected before the first shown
      {{7, 0}, 10, {7, 4}},                       // selected past the fourth slot
      {{4, 1}, 5, {4, 1}},  {{3, 2}, 0, {3, 2}},  // an empty list changes nothing
  };
  for (const auto& c : cases) {
    CarouselPosition position = c.before;
    fit_carousel(position, c.count);
    EXPECT_EQ(position, c.after) << c.before.selected << "," << c.before.first_shown << " of "
                                 << c.count;
  }
}

}  // namespace
}  // namespace quarnel
