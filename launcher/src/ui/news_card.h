#pragma once

#include <cstddef>

#include "ui/screen_context.h"

namespace quarnel {

// The rectangle of card slot k (0 to 3).
DesignRect card_slot_rect(std::size_t slot);

// A tag chip: the rounded fill and the spaced tag word centred on it.
struct ChipStyle {
  float height;
  float font_size;
  float spacing;
  float padding;
};
void draw_tag_chip(const Canvas& canvas, ImVec2 top_left, FeedTag tag, Lang lang,
                   const ChipStyle& style);

// The card of entry `index` in slot `slot`; returns whether the pointer is over it. A click
// selects the entry and opens its detail view.
bool draw_news_card(const MainFrame& frame, std::size_t index, std::size_t slot);

}  // namespace quarnel
