/*
 * Paints one news card and turns its click into the opened detail view. draw_news_card places the
 * card by its slot, senses the pointer, then layers frame, picture, fade, chip and texts. The
 * index names the entry in the view and the slot its place on the screen; the two differ once the
 * carousel has moved on. Selection and overlay flags live in the shared view state, and a click
 * changes them only after the card is painted.
 */
#include "ui/news_card.h"

#include "text/formatters.h"
#include "text/interface_texts.h"
#include "ui/carousel.h"
#include "ui/news_style.h"
#include "ui/news_text_sizes.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"
#include "window/wrapped_text.h"

namespace quarnel {
namespace {

constexpr Colour kCardFill{16, 12, 11, 236};
constexpr Colour kTitleColour{255, 240, 214};
// Titles and chips a size above the smallest, where small capitals are still easy to read.
constexpr ChipStyle kCardChip{20, 11.5f, 1.4f, 18};

void draw_card_frame(const Canvas& canvas, const DesignRect& card, bool selected, bool hovered) {
  // The glow goes first so that the card's fill lies over it and mainly the part around the edge
  // shows.
  if (selected) glow(canvas, card, 10, 30, palette::ember.with_alpha(34));
  const ScreenRect area = canvas.at(card);
  canvas.list->AddRectFilled(area.min, area.max, to_imgui(kCardFill), canvas.len(10));
  // Hovered and selected cards share the gold outline; the thicker stroke and the glow set the
  // selected one apart.
  const Colour outline = hovered || selected ? palette::gold : palette::dark_outline;
  canvas.list->AddRect(area.min, area.max, to_imgui(outline), canvas.len(10), 0,
                       canvas.len(selected ? 1.6f : 1.1f));
}

void draw_card_texts(const MainFrame& frame, const NewsEntry& entry, const DesignRect& card) {
  const Canvas& canvas = frame.canvas;
  const Lang lang = frame.view.lang;
  const float left = card.x + 14;
  const float width = card.width - 28;

  const std::string title = fit_text(canvas, entry.title, FontFamily::title, kCardTitleSize, width);
  const float title_height = text_size(canvas, title, FontFamily::title, kCardTitleSize).y;
  // The 88 is the title's centre line, so half the measured height comes off to get the top. For a
  // card at y 490 the title centres on 578, the date on 596, and the summary starts at 608.
  draw_text(canvas, {left, card.y + 88 - title_height / 2}, title, FontFamily::title,
            kCardTitleSize, kTitleColour);

  const std::string date = entry_date_line(entry, frame.view.today, lang);
  const float date_height = text_size(canvas, date, FontFamily::proportional, kCardTextSize).y;
  draw_text(canvas, {left, card.y + 106 - date_height / 2}, date, FontFamily::proportional,
            kCardTextSize, palette::gold);

  // Keeps front() below from being called on an empty list. Only the first line appears on the
  // card; the detail view shows them all.
  if (entry.lines.empty()) return;
  const std::vector<std::string> summary =
      wrap_rows(canvas, entry.lines.front(), FontFamily::proportional, kCardTextSize, width, 2);
  draw_rows(canvas, {left, card.y + 118}, summary, FontFamily::proportional, kCardTextSize,
            palette::text_soft);
}

}  // namespace

DesignRect card_slot_rect(std::size_t slot) {
  // Cards are 292 wide at steps of 306, which leaves gaps of 14. Slot 3 starts at 34 + 918 = 952
  // and ends at 1244.
  return {34.0f + 306.0f * static_cast<float>(slot), 490, 292, 154};
}

void draw_tag_chip(const Canvas& canvas, ImVec2 top_left, FeedTag tag, Lang lang,
                   const ChipStyle& style) {
  const std::string_view word = tag_text(tag, lang);
  const float word_width = text_width(canvas, word, FontFamily::title, style.font_size);
  const DesignRect chip{top_left.x, top_left.y,
                        chip_width(word_width, word, style.spacing, style.padding), style.height};
  const TagColours colours = tag_colours(tag);
  const ScreenRect area = canvas.at(chip);
  canvas.list->AddRectFilled(area.min, area.max, to_imgui(colours.fill),
                             canvas.len(style.height / 2));
  spaced_text(canvas, chip.centre(), word, FontFamily::title, style.font_size, colours.text,
              style.spacing);
}

bool draw_news_card(const MainFrame& frame, std::size_t index, std::size_t slot) {
  const Canvas& canvas = frame.canvas;
  const NewsEntry& entry = frame.view.news_entries[index];
  const DesignRect card = card_slot_rect(slot);
  const bool overlay = frame.state.overlay_visible();
  // The id follows the slot, not the entry, so it stays the same while entries move through the
  // slot.
  const Response response = hit_area(canvas, card, {"card", static_cast<int>(slot)}, overlay);
  const bool selected = frame.state.carousel.position.selected == index;

  draw_card_frame(canvas, card, selected, response.hovered);
  const DesignRect picture_area{card.x + 6, card.y + 6, card.width - 12, 70};
  draw_cover(canvas, entry_picture(frame.view, frame.textures, entry), picture_area);
  fade_down(canvas, {picture_area.x, picture_area.y + 35, picture_area.width, 35},
            palette::black.with_alpha(190));
  draw_tag_chip(canvas, {card.x + 12, card.y + 12}, entry.tag, frame.view.lang, kCardChip);
  draw_card_texts(frame, entry, card);

  if (response.clicked) {
    // The highlight was decided above, so this card takes on its selected look in the next frame.
    select_entry(frame.state.carousel, index, frame.view.seconds_since_open);
    frame.state.detail_visible = true;
  }
  return response.hovered;
}

}  // namespace quarnel
