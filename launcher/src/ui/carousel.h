#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quarnel {

// Where the carousel stands: the selected entry and the entry in the first of its four slots.
struct CarouselPosition {
  std::size_t selected = 0;
  std::size_t first_shown = 0;

  bool operator==(const CarouselPosition&) const = default;
};

inline constexpr std::size_t kCarouselSlots = 4;

// Keeps the selected entry among the four shown.
void keep_selected_shown(CarouselPosition& position);

// Fits the position to a new list of `count` entries; an empty list leaves it as it was.
void fit_carousel(CarouselPosition& position, std::size_t count);

// The news carousel's position and timer. Times are seconds since the window opened.
struct Carousel {
  CarouselPosition position;
  double advance_at = 8;             // the next automatic step
  std::uint64_t fitted_version = 0;  // the entry list the position was last fitted to
};

inline constexpr double kCarouselRest = 24;  // after the player chose an entry
inline constexpr double kCarouselStep = 8;   // between automatic steps

// Fits the position to the entries when they were rebuilt since the last frame.
void follow_entries(Carousel& carousel, std::size_t count, std::uint64_t version);

// The player's choices: the previous or next entry (wrapping), or one entry by index.
void select_previous(Carousel& carousel, std::size_t count, double now);
void select_next(Carousel& carousel, std::size_t count, double now);
void select_entry(Carousel& carousel, std::size_t index, double now);

// The automatic advance of two or more entries; `held` (a hovered card or an open overlay)
// makes it wait.
void advance_carousel(Carousel& carousel, std::size_t count, double now, bool held);

// How long until the next automatic step, rounded up to a whole millisecond so that a frame drawn
// then takes it; nothing when the carousel does not step by itself.
std::optional<std::chrono::milliseconds> time_to_next_step(const Carousel& carousel,
                                                           std::size_t count, double now);

// The distance between the centres of two page dots.
float dot_step(std::size_t count);

}  // namespace quarnel
