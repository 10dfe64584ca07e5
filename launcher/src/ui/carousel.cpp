/*
 * Moves a selection through a list of entries while a window of four slots follows it. Both the
 * player's choices and the timer change the selection, then call keep_selected_shown and set the
 * time of the next step. When the list is rebuilt, follow_entries must run before the position is
 * used as an index, since the old selection may lie past the new end.
 */
#include "ui/carousel.h"

#include <algorithm>
#include <cmath>

namespace quarnel {

void keep_selected_shown(CarouselPosition& position) {
  if (position.selected < position.first_shown) {
    position.first_shown = position.selected;
  } else if (position.selected >= position.first_shown + kCarouselSlots) {
    // Scrolls just far enough to put the selection in the last slot: with entry 6 selected and 2
    // shown first, the first becomes 6 - 3 = 3.
    position.first_shown = position.selected - (kCarouselSlots - 1);
  }
}

void fit_carousel(CarouselPosition& position, std::size_t count) {
  if (count == 0) return;
  position.selected = std::min(position.selected, count - 1);
  // Stops the window from running past the end: six entries allow a first slot of at most 2. The
  // count is compared first because the unsigned subtraction would wrap for a short list.
  position.first_shown =
      std::min(position.first_shown, count > kCarouselSlots ? count - kCarouselSlots : 0);
  keep_selected_shown(position);
}

void follow_entries(Carousel& carousel, std::size_t count, std::uint64_t version) {
  if (carousel.fitted_version == version) return;
  carousel.fitted_version = version;
  fit_carousel(carousel.position, count);
}

void select_previous(Carousel& carousel, std::size_t count, double now) {
  if (count == 0) return;
  // Adding count before subtracting keeps the unsigned value from wrapping below zero; from entry
  // 0 of 5 this gives 4.
  select_entry(carousel, (carousel.position.selected + count - 1) % count, now);
}

void select_next(Carousel& carousel, std::size_t count, double now) {
  if (count == 0) return;
  select_entry(carousel, (carousel.position.selected + 1) % count, now);
}

// The index is stored unchecked, so the caller must pass one below the number of entries.
void select_entry(Carousel& carousel, std::size_t index, double now) {
  carousel.position.selected = index;
  keep_selected_shown(carousel.position);
  carousel.advance_at = now + kCarouselRest;
}

void advance_carousel(Carousel& carousel, std::size_t count, double now, bool held) {
  if (count < 2) return;
  if (held) {
    // Pushed ahead on each held frame, so a full step passes after release.
    carousel.advance_at = now + kCarouselStep;
    return;
  }
  if (now < carousel.advance_at) return;
  carousel.position.selected = (carousel.position.selected + 1) % count;
  keep_selected_shown(carousel.position);
  carousel.advance_at = now + kCarouselStep;
}

std::optional<std::chrono::milliseconds> time_to_next_step(const Carousel& carousel,
                                                           std::size_t count, double now) {
  if (count < 2) return std::nullopt;
  const double milliseconds = std::ceil((carousel.advance_at - now) * 1000);
  return std::chrono::milliseconds{static_cast<std::int64_t>(std::max(milliseconds, 0.0))};
}

float dot_step(std::size_t count) {
  // Up to 11 dots sit 10 units apart; beyond that they share 110, so 22 dots are 5 apart.
  return std::min(110.0f / static_cast<float>(std::max<std::size_t>(count, 1)), 10.0f);
}

}  // namespace quarnel
