/*
 * Paints the news band: a heading, then either a plate with one note or the carousel with its
 * arrows, counter, dots and cards. draw_news_panel first brings the carousel in step with the
 * view's entries, since the later steps index them through its position. draw_carousel mixes
 * painting and input in one pass, so an arrow or dot clicked early already decides which cards are
 * painted further down. It ends by advancing the automatic step and requesting the repaint for the
 * next one.
 */
#include "ui/news_panel.h"

#include <algorithm>
#include <array>

#include "text/interface_texts.h"
#include "text/window_patterns.h"
#include "ui/carousel.h"
#include "ui/news_card.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"

namespace quarnel {
namespace {

// The arrows are equally wide and stand 2 units off the counter on either side, which keeps the
// counter centred between them.
constexpr DesignRect kPrevious{1008, 456, 28, 24};
constexpr DesignRect kCounter{1038, 456, 76, 24};
constexpr DesignRect kNext{1116, 456, 28, 24};
constexpr float kHeadingLeft = 34;
constexpr float kHeadingY = 468;
// With nothing to show, one plate over the card slots holds the crest and the note, so the band
// does not lie empty.
constexpr DesignRect kEmptyPlate{34, 490, 1210, 154};
constexpr Colour kEmptyPlateFill{16, 12, 11, 200};
// The crest's centre is 574 + 132 / 2 = 640, the same x as the note's centre below it.
constexpr DesignRect kEmptyCrest{574, 512, 132, 47};
const ImVec2 kEmptyNoteCentre{640, 600};
// A centre line, just under the cards, which end at 644.
constexpr float kSavedCopyY = 650;

void draw_text_left(const Canvas& canvas, float left, float centre_y, std::string_view text,
                    FontFamily family, float size, Colour colour) {
  // Positions are given by the centre line, so texts of different sizes can share one row; the
  // measured height turns that into the top edge.
  const float height = text_size(canvas, text, family, size).y;
  draw_text(canvas, {left, centre_y - height / 2}, text, family, size, colour);
}

void draw_heading(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const std::string_view heading = text(TextKey::News, frame.view.lang);
  draw_text_left(canvas, kHeadingLeft, kHeadingY, heading, FontFamily::title, 18,
                 palette::text_light);
  // The heading's width changes with the language, so it is measured to find where the source text
  // starts.
  const float right = kHeadingLeft + text_width(canvas, heading, FontFamily::title, 18);
  draw_text_left(canvas, right + 14, kHeadingY + 1, text(TextKey::NewsSource, frame.view.lang),
                 FontFamily::proportional, 14.5f, palette::text_muted);
}

void draw_note(const MainFrame& frame, std::string_view note, float centre_y, float size) {
  draw_text_left(frame.canvas, kHeadingLeft, centre_y, note, FontFamily::proportional, size,
                 palette::text_muted);
}

void draw_empty_band(const MainFrame& frame, std::string_view note) {
  const Canvas& canvas = frame.canvas;
  const ScreenRect plate = canvas.at(kEmptyPlate);
  canvas.list->AddRectFilled(plate.min, plate.max, to_imgui(kEmptyPlateFill), canvas.len(10));
  canvas.list->AddRect(plate.min, plate.max, to_imgui(palette::dark_outline), canvas.len(10), 0,
                       canvas.len(1.1f));
  draw_texture(canvas, frame.textures.crest, kEmptyCrest);
  draw_text_centred(canvas, kEmptyNoteCentre,
                    fit_text(canvas, note, FontFamily::proportional, 16, kEmptyPlate.width - 40),
                    FontFamily::proportional, 16, palette::text_muted);
}

// An arrow of the carousel: a chevron pointing left (direction -1) or right (+1).
bool draw_arrow(const MainFrame& frame, const DesignRect& rect, const char* id, float direction) {
  const Canvas& canvas = frame.canvas;
  const Response response = hit_area(canvas, rect, {id}, frame.state.overlay_visible());
  const ImVec2 c = canvas.at(rect.centre());
  // The sign turns the chevron: for -1 the tip at c.x + dx falls left of the two ends at c.x - dx.
  const float dx = canvas.len(2.4f) * direction;
  const float dy = canvas.len(6);
  const std::array<ImVec2, 3> points = {ImVec2{c.x - dx, c.y - dy}, ImVec2{c.x + dx, c.y},
                                        ImVec2{c.x - dx, c.y + dy}};
  const Colour colour = response.hovered ? palette::gold : palette::text_muted;
  canvas.list->AddPolyline(points.data(), static_cast<int>(points.size()), to_imgui(colour), 0,
                           std::max(canvas.len(1.92f), 1.4f));
  return response.clicked;
}

void draw_dots(const MainFrame& frame, std::size_t count, double now) {
  const Canvas& canvas = frame.canvas;
  const float step = dot_step(count);
  // A dot's hit area is never narrower than 8. With a step of 10 the areas just touch; with a step
  // of 5 neighbours overlap by 3.
  const float side = std::max(8.0f, step);
  for (std::size_t i = 0; i < count; ++i) {
    const ImVec2 centre{1154 + static_cast<float>(i) * step, kHeadingY};
    const DesignRect hit{centre.x - side / 2, centre.y - side / 2, side, side};
    const bool clicked =
        hit_area(canvas, hit, {"dot", static_cast<int>(i)}, frame.state.overlay_visible()).clicked;
    const bool selected = frame.state.carousel.position.selected == i;
    canvas.list->AddCircleFilled(canvas.at(centre), canvas.len(selected ? 3.6f : 3.0f),
                                 to_imgui(selected ? palette::gold : Colour{96, 80, 68}));
    // The clicked dot has been painted by now and turns gold in the next frame, while the cards,
    // drawn later, follow at once.
    if (clicked) select_entry(frame.state.carousel, i, now);
  }
}

void draw_carousel(const MainFrame& frame) {
  Carousel& carousel = frame.state.carousel;
  const std::size_t count = frame.view.news_entries.size();
  const double now = frame.view.seconds_since_open;

  const bool previous = draw_arrow(frame, kPrevious, "sprev", -1);
  const bool next = draw_arrow(frame, kNext, "snext", 1);
  // The counter shows the position from before this frame's arrow clicks, which are applied only
  // below.
  const std::size_t first = carousel.position.first_shown;
  // With three entries and four slots, last is min(0 + 4, 3) = 3, and the counter gets 1, 3 and 3.
  const std::size_t last = std::min(first + kCarouselSlots, count);
  draw_text_centred(frame.canvas, kCounter.centre(), carousel_counter(first + 1, last, count),
                    FontFamily::proportional, 15, palette::text_light);
  if (previous) select_previous(carousel, count, now);
  if (next) select_next(carousel, count, now);

  draw_dots(frame, count, now);

  bool card_hovered = false;
  // Read again, because an arrow or a dot may have moved the position since the counter was drawn.
  const std::size_t shown = carousel.position.first_shown;
  for (std::size_t index = shown; index < std::min(shown + kCarouselSlots, count); ++index) {
    // The call must stay on the left of ||. On the right it would be skipped once one card is
    // hovered, and the remaining cards would not be painted.
    card_hovered = draw_news_card(frame, index, index - shown) || card_hovered;
  }
  // The overlay flag is read after the cards, so a detail view opened by a click just now already
  // counts.
  advance_carousel(carousel, count, now, card_hovered || frame.state.overlay_visible());
  // Nothing else on the panel moves by itself: the window may sleep until the next step.
  frame.repaint.add(time_to_next_step(carousel, count, now));
}

}  // namespace

FixedText news_unavailable_note(const AppView& view) {
  return view.game_present ? FixedText::NewsUnavailable : FixedText::NewsUnavailableBeforeInstall;
}

bool shows_saved_copy_note(const AppView& view) {
  // The null test has to come first, as the next one reads through the feed pointer.
  return view.feed != nullptr && view.feed->cached && !view.refreshing_saved_feed &&
         view.window_error == nullptr;
}

void draw_news_panel(const MainFrame& frame) {
  const AppView& view = frame.view;
  // Runs in every news state, before anything uses the position. The version goes along with the
  // size because a new list of the same length would look unchanged by its size alone.
  follow_entries(frame.state.carousel, view.news_entries.size(), view.news_entries_version);
  draw_heading(frame);
  switch (view.news) {
    case NewsKind::loading:
      draw_empty_band(frame, fixed_text(FixedText::NewsLoading, view.lang));
      return;
    case NewsKind::none:
      draw_empty_band(frame, fixed_text(news_unavailable_note(view), view.lang));
      return;
    case NewsKind::feed:
      break;
  }
  // Comes before the empty test, so a saved copy without entries carries the note as well.
  if (shows_saved_copy_note(view)) {
    draw_note(frame, fixed_text(FixedText::NewsSavedCopy, view.lang), kSavedCopyY, 12.5f);
  }
  // From here on the carousel has at least one entry; with none, the counter would be given 1, 0
  // and 0.
  if (view.news_entries.empty()) {
    draw_empty_band(frame, text(TextKey::NoNews, view.lang));
    return;
  }
  draw_carousel(frame);
}

}  // namespace quarnel
