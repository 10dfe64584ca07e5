#include "ui/news_panel.h"

namespace quarnel {
namespace {

constexpr std::chrono::milliseconds kCarouselRepaint{250};

bool has_entries(const AppView& view) {
  if (view.news != NewsKind::feed || view.feed == nullptr || !view.feed->feed) return false;
  return !view.feed->feed->news.empty() || !view.feed->feed->changelog.empty();
}

}  // namespace

// The cards, carousel and notes come with the news panel's own work; the region stays empty.
void draw_news_panel(const MainFrame& frame) {
  if (has_entries(frame.view)) frame.repaint.within(kCarouselRepaint);
}

void draw_news_detail(const MainFrame&) {}

}  // namespace quarnel
