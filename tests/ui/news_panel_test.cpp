/*
 * Checks the news carousel in layers: first the position and timer functions on bare values, then
 * picture and colour choice, then the whole panel drawn through ScreenHarness with simulated
 * clicks. A CarouselPosition pairs the selected entry with the first of the four shown, and the
 * selected one must stay among those four. Time is a plain number of seconds supplied by each
 * test, so a step, a hold or a rest is exact and nothing waits. In the panel tests, show replaces
 * the entries and raises their version, and the next frame drawn adapts the carousel to the new
 * list.
 */
#include "ui/news_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/window_patterns.h"
#include "ui/carousel.h"
#include "ui/news_style.h"
#include "ui/screen_harness.h"

namespace quarnel {
namespace {

const ImVec2 kPrevious{1022, 468};
const ImVec2 kNext{1130, 468};
const ImVec2 kOpenOnSite{952, 607};
const ImVec2 kDetailBack{1137, 607};
// Over no card while the detail view is closed, so resting the pointer here does not hold the
// carousel.
const ImVec2 kEmptySky{640, 300};

// The slot counts from the leftmost visible card, not from the first entry: slot 3 is at x 34 +
// 918 + 146 = 1098 and shows entry first_shown + 3.
ImVec2 card_centre(int slot) { return {34.0f + 306.0f * static_cast<float>(slot) + 146, 567}; }

std::vector<NewsEntry> entries_of(std::size_t count) {
  std::vector<NewsEntry> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries[i].title = "Entry " + std::to_string(i);
    entries[i].date = "2024-03-09";
    entries[i].build = "57";
    entries[i].lines = {"A line about entry " + std::to_string(i)};
  }
  return entries;
}

// Turns the zero-based position into the text's one-based range and cuts the end to the list:
// first_shown 2 of 6 gives 3 to 6, while first_shown 0 of 2 gives 1 to 2, not 1 to 4.
std::string counter(const Carousel& carousel, std::size_t count) {
  const std::size_t first = carousel.position.first_shown;
  return carousel_counter(first + 1, std::min(first + kCarouselSlots, count), count);
}

TEST(FitCarousel, KeepsTheSelectedEntryWithinTheListAndAmongTheFourShown) {
  // Positions read as selected, then first shown. For {9, 6} with 5 entries, selected drops to the
  // last index, 4, and the first shown to 1, the furthest start that still fills four slots. For
  // {7, 0} with 10, the window moves just far enough: 7 - 3 = 4.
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

TEST(Carousel, WindowRuleAtItsEdges) {
  Carousel carousel;
  carousel.position.selected = 5;
  // The last argument is the list's version; a new one makes the carousel fit its position, so
  // selecting 5 pulls the window to entries 2 to 5.
  follow_entries(carousel, 6, 1);
  EXPECT_EQ(carousel.position, (CarouselPosition{5, 2}));
  EXPECT_EQ(counter(carousel, 6), "3 - 6 / 6");

  // Stepping past the last entry wraps to the first and brings the window back to the start. A
  // choice by hand also rests the carousel for 24 seconds: 10 + 24 = 34.
  select_next(carousel, 6, 10);
  EXPECT_EQ(carousel.position, (CarouselPosition{0, 0}));
  EXPECT_EQ(counter(carousel, 6), "1 - 4 / 6");
  EXPECT_EQ(carousel.advance_at, 34);

  select_previous(carousel, 6, 11);
  EXPECT_EQ(carousel.position, (CarouselPosition{5, 2}));
  // Entry 3 is already visible in the window from 2 to 5, so the window stays; entry 1 below lies
  // before it and becomes the first shown.
  select_entry(carousel, 3, 12);
  EXPECT_EQ(carousel.position, (CarouselPosition{3, 2}));
  select_entry(carousel, 1, 12);
  EXPECT_EQ(carousel.position, (CarouselPosition{1, 1}));

  // A new, shorter list clamps the position; the same list again changes nothing.
  carousel.position = {5, 2};
  follow_entries(carousel, 3, 2);
  EXPECT_EQ(carousel.position, (CarouselPosition{2, 0}));
  // This position is outside the list on purpose: with version 2 already seen, it must be left
  // alone. Whoever changes the entries therefore has to change the version too, or the position is
  // not clamped.
  carousel.position = {7, 5};
  follow_entries(carousel, 3, 2);
  EXPECT_EQ(carousel.position, (CarouselPosition{7, 5}));
  EXPECT_EQ(counter(Carousel{}, 2), "1 - 2 / 2");
}

TEST(Carousel, AdvancesEveryEightSecondsUnlessHeld) {
  Carousel carousel;
  // A new carousel is due at 8 seconds. The limit is inclusive, so 7.9 does nothing and 8.0 steps,
  // setting the next step to 16.
  advance_carousel(carousel, 3, 7.9, false);
  EXPECT_EQ(carousel.position.selected, 0u);
  advance_carousel(carousel, 3, 8.0, false);
  EXPECT_EQ(carousel.position.selected, 1u);
  EXPECT_EQ(carousel.advance_at, 16);

  // Held from 10 to 20: the carousel waits 8 seconds after the last held frame.
  for (double now = 10; now <= 20; now += 1) advance_carousel(carousel, 3, now, true);
  // The last held frame, at 20, moved the step to 28, so 27.9 is still too early.
  advance_carousel(carousel, 3, 27.9, false);
  EXPECT_EQ(carousel.position.selected, 1u);
  advance_carousel(carousel, 3, 28.0, false);
  EXPECT_EQ(carousel.position.selected, 2u);

  // With a single entry there is nowhere to go, so neither a long overdue timer nor the arrows
  // move the selection.
  Carousel single;
  advance_carousel(single, 1, 100, false);
  select_next(single, 1, 100);
  EXPECT_EQ(single.position.selected, 0u);
  select_previous(single, 1, 100);
  EXPECT_EQ(single.position.selected, 0u);
}

// The remaining time is rounded up to whole milliseconds and cut off at zero. With 0.4 ms left,
// rounding down would give 0 and wake the window before the step is due. Fewer than two entries
// give no value, meaning no wake-up is needed for the carousel.
TEST(Carousel, TheWindowMaySleepUntilTheNextStep) {
  struct Case {
    const char* what;
    std::size_t count;
    double advance_at;
    double now;
    std::optional<std::chrono::milliseconds> sleep;
  };
  const Case cases[] = {
      {"just opened", 3, 8, 0, std::chrono::milliseconds{8000}},
      {"a part of a millisecond left is a whole one", 3, 8, 7.9996, std::chrono::milliseconds{1}},
      {"the step is due", 3, 8, 8, std::chrono::milliseconds{0}},
      {"a late frame is no negative sleep", 3, 8, 9.5, std::chrono::milliseconds{0}},
      {"resting after a choice", 20, 34, 10, std::chrono::milliseconds{24000}},
      {"one entry never steps", 1, 8, 0, std::nullopt},
      {"no entries", 0, 8, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    Carousel carousel;
    carousel.advance_at = c.advance_at;
    EXPECT_EQ(time_to_next_step(carousel, c.count, c.now), c.sleep) << c.what;
  }
}

TEST(Carousel, AutomaticStepsKeepTheSelectedCardInView) {
  Carousel carousel;
  // The window stands still while the selection crosses its four slots, then slides by one for
  // entries 4 and 5, and the wrap to 0 resets both numbers.
  const CarouselPosition expected[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {0, 0}, {1, 0}};
  // Starts at the time a new carousel's first step is due; each later call lands exactly on the
  // next one.
  double now = 8;
  for (const CarouselPosition& position : expected) {
    advance_carousel(carousel, 6, now, false);
    EXPECT_EQ(carousel.position, position) << now;
    now += kCarouselStep;
  }
}

TEST(Carousel, DotsOfTwentyEntriesCloseUp) {
  EXPECT_FLOAT_EQ(dot_step(20), 5.5f);
  // The first dot is at x 1154. At the normal step of 10 the twentieth would be at 1344, beyond
  // the 1280 wide design; at 5.5 it ends at 1258.5.
  EXPECT_FLOAT_EQ(1154 + 19 * dot_step(20), 1258.5f);
  EXPECT_FLOAT_EQ(dot_step(6), 10);
  EXPECT_FLOAT_EQ(dot_step(0), 10);
}

TEST(NewsStyle, CoverCropsTheLongerSideAndBannersFollowTheTag) {
  // A 560 x 140 banner in a 280 x 70 card area fits exactly.
  EXPECT_EQ(cover_range(560, 140, 280, 70), (TextureRange{0, 0, 1, 1}));
  // Wider than the area: the centred half of its width.
  EXPECT_EQ(cover_range(1120, 140, 280, 70), (TextureRange{0.25f, 0, 0.75f, 1}));
  // Taller than the area: the centred quarter of its height.
  EXPECT_EQ(cover_range(400, 400, 280, 70), (TextureRange{0, 0.375f, 1, 0.625f}));
  // A picture without a size gives the full range, where computing a ratio from it would divide by
  // zero.
  EXPECT_EQ(cover_range(0, 0, 280, 70), TextureRange{});

  // Maintenance has no banner of its own and shares the one for news, though its chip has its own
  // colour.
  EXPECT_EQ(banner_of(FeedTag::maintenance), "news");
  EXPECT_EQ(banner_of(FeedTag::update), "update");
  EXPECT_EQ(tag_colours(FeedTag::maintenance).fill, palette::ember);
  EXPECT_EQ(tag_colours(FeedTag::event).fill, (Colour{150, 36, 24}));
  EXPECT_EQ(tag_colours(FeedTag::update).text, (Colour{34, 18, 6}));
  // The spacing counts characters, not bytes.
  EXPECT_FLOAT_EQ(chip_width(50, "NOTÍCIA", 1.4f, 18), 50 + 7 * 1.4f + 18);
}

// The map tells three cases apart: a texture has arrived, an empty value is a failed download, and
// a missing key is still on its way. The last two, like an entry without an image, fall back to
// the banner of the entry's tag.
TEST(NewsStyle, PictureIsTheDownloadedOneOnceItArrived) {
  TextureSet textures;
  textures.banners = {{{"update", {reinterpret_cast<ImTextureID>(11), 560, 140}},
                       {"news", {reinterpret_cast<ImTextureID>(12), 560, 140}},
                       {"event", {reinterpret_cast<ImTextureID>(13), 560, 140}},
                       {"notice", {reinterpret_cast<ImTextureID>(14), 560, 140}}}};
  PictureMap pictures = {{"https://vormi.example/a.png", TextureRef{77}},
                         {"https://vormi.example/b.gif", std::nullopt}};
  const PictureSizes sizes = {{"https://vormi.example/a.png", {800, 200}}};
  AppView view;
  view.pictures = &pictures;
  view.picture_sizes = &sizes;
  NewsEntry entry;
  entry.tag = FeedTag::maintenance;
  EXPECT_EQ(entry_picture(view, textures, entry).texture, reinterpret_cast<ImTextureID>(12));
  entry.image = "https://vormi.example/b.gif";  // failed
  EXPECT_EQ(entry_picture(view, textures, entry).texture, reinterpret_cast<ImTextureID>(12));
  entry.image = "https://vormi.example/c.png";  // not arrived yet
  entry.tag = FeedTag::event;
  EXPECT_EQ(entry_picture(view, textures, entry).texture, reinterpret_cast<ImTextureID>(13));
  entry.image = "https://vormi.example/a.png";
  const EntryPicture arrived = entry_picture(view, textures, entry);
  EXPECT_EQ(arrived.texture, reinterpret_cast<ImTextureID>(77));
  // The size comes from picture_sizes under the same address, so the crop is computed for the real
  // picture and not for the 560 x 140 banner.
  EXPECT_EQ(arrived.width, 800);
  EXPECT_EQ(arrived.height, 200);
}

class NewsPanelTest : public ::testing::Test {
 protected:
  NewsPanelTest() {
    screen.view.news = NewsKind::feed;
    screen.view.feed = &feed;
    // The progress bar has arrived, so the news panel alone asks for repaints.
    screen.state.shown_progress = 1;
    show(6);
  }

  // The view refers to the vector's elements, so it is set again after the assignment, which may
  // move them. Later edits to a single entry need no new call. Nothing is drawn here: the carousel
  // adapts in the next frame.
  void show(std::size_t count) {
    entries = entries_of(count);
    screen.view.news_entries = entries;
    ++screen.view.news_entries_version;
  }

  ScreenHarness screen;
  FeedOutcome feed{Feed{}, false};
  std::vector<NewsEntry> entries;
};

TEST_F(NewsPanelTest, ArrowsAndDotsMoveTheSelectionWithinTheWindow) {
  Carousel& carousel = screen.state.carousel;
  screen.view.seconds_since_open = 1;
  // Going back from entry 0 wraps to entry 5, and the choice at second 1 rests the carousel until
  // 1 + 24 = 25.
  screen.click(kPrevious);
  EXPECT_EQ(carousel.position, (CarouselPosition{5, 2}));
  EXPECT_EQ(carousel.advance_at, 25);
  screen.click(kNext);
  EXPECT_EQ(carousel.position, (CarouselPosition{0, 0}));
  // Six dots stand 10 apart, so the fifth is at x 1194 and selects entry 4; the window slides by
  // one to include it.
  screen.click({1154 + 4 * 10, 468});
  EXPECT_EQ(carousel.position, (CarouselPosition{4, 1}));
  EXPECT_EQ(screen.cursor, ImGuiMouseCursor_Hand);
  // Chosen at 1 second: the carousel rests until 25, and so may the window.
  EXPECT_EQ(screen.repaint, std::chrono::milliseconds(24000));

  // The same clicks under an overlay change nothing.
  screen.state.menu_visible = true;
  screen.click(kNext);
  screen.state.menu_visible = true;
  screen.click({1154, 468});
  EXPECT_EQ(carousel.position, (CarouselPosition{4, 1}));
}

TEST_F(NewsPanelTest, HoveringACardHoldsTheCarousel) {
  Carousel& carousel = screen.state.carousel;
  screen.view.seconds_since_open = 8;
  screen.frame(kEmptySky, false);
  EXPECT_EQ(carousel.position.selected, 1u);

  // The step due at 16 is long overdue by now, yet the hovered card must hold it back in this very
  // frame and move it to 30 + 8 = 38.
  screen.view.seconds_since_open = 30;
  screen.frame(card_centre(0), false);
  screen.view.seconds_since_open = 37.9;
  screen.frame(kEmptySky, false);
  EXPECT_EQ(carousel.position.selected, 1u);
  screen.view.seconds_since_open = 38;
  screen.frame(kEmptySky, false);
  EXPECT_EQ(carousel.position.selected, 2u);
  EXPECT_EQ(screen.repaint, std::chrono::milliseconds(8000));

  // While a card is hovered the carousel waits: the next frame is due when the wait would end.
  screen.view.seconds_since_open = 40;
  screen.frame(card_centre(1), false);
  EXPECT_EQ(screen.repaint, std::chrono::milliseconds(8000));
  EXPECT_EQ(carousel.position.selected, 2u);
}

TEST_F(NewsPanelTest, CardOpensTheDetailWhoseLinkPassesTheSafeAddressRule) {
  entries[3].url = "https://vormi.example/news/3";
  entries[2].url = "javascript:alert(1)";
  screen.view.seconds_since_open = 2;
  screen.click(card_centre(3));
  EXPECT_TRUE(screen.state.detail_visible);
  EXPECT_EQ(screen.state.carousel.position.selected, 3u);
  // The open detail view holds the carousel.
  screen.view.seconds_since_open = 50;
  // The choice at second 2 set the rest to end at 26; the open view holds the carousel instead, so
  // the timer moves to 50 + 8 = 58 and entry 3 stays selected.
  screen.frame(kEmptySky, false);
  EXPECT_EQ(screen.state.carousel.advance_at, 58);
  EXPECT_EQ(screen.state.carousel.position.selected, 3u);

  const ScreenActions opened = screen.click(kOpenOnSite);
  EXPECT_EQ(opened.open_url, "https://vormi.example/news/3");
  EXPECT_TRUE(screen.state.detail_visible);  // opening leaves it open

  screen.click(kDetailBack);
  EXPECT_FALSE(screen.state.detail_visible);

  // A refused address has no button: a click there does nothing.
  screen.click(card_centre(2));
  // Without an open detail view, the empty result of the next click would prove nothing about the
  // button.
  ASSERT_TRUE(screen.state.detail_visible);
  EXPECT_EQ(screen.click(kOpenOnSite), ScreenActions{});
  EXPECT_TRUE(screen.state.detail_visible);

  // Links are only ever handed to the controller, never opened here.
  EXPECT_EQ(screen.shell.closes + screen.shell.minimises + screen.shell.moves, 0);
}

TEST_F(NewsPanelTest, DetailClosesByAClickOutsideEscapeOrALostEntry) {
  screen.click(card_centre(1));
  ASSERT_TRUE(screen.state.detail_visible);
  screen.click({640, 300});  // on the panel
  EXPECT_TRUE(screen.state.detail_visible);
  // The click is used up by closing the view: the empty actions show that the play button
  // underneath did not react.
  EXPECT_EQ(screen.click({640, 720}), ScreenActions{});  // below it, over the play button
  EXPECT_FALSE(screen.state.detail_visible);

  screen.click(card_centre(1));
  screen.press_escape();
  EXPECT_FALSE(screen.state.detail_visible);

  // A shorter list keeps it open on the clamped entry; an empty one closes it.
  screen.click(card_centre(3));
  // Puts the selection beyond the coming list of three, so that the next frame has to clamp it to
  // entry 2 with the window at 0.
  screen.state.carousel.position = {5, 2};
  show(3);
  screen.frame(kEmptySky, false);
  EXPECT_TRUE(screen.state.detail_visible);
  EXPECT_EQ(screen.state.carousel.position, (CarouselPosition{2, 0}));
  show(0);
  screen.frame(kEmptySky, false);
  EXPECT_FALSE(screen.state.detail_visible);
  // An empty list has no entry to clamp to, so the position stays as it was.
  EXPECT_EQ(screen.state.carousel.position, (CarouselPosition{2, 0}));
}

// Vertices in the muted text colour drawn in the row of the saved-copy note (centred on y 650,
// left of the arrows).
int vertices_in_note_row() {
  int count = 0;
  // The draw data is that of the last Render and is valid until the next NewFrame, so call this
  // after a frame has been drawn.
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawVert& vertex : data->CmdLists[l]->VtxBuffer) {
      // Compares the packed colour exactly, alpha included. If the muted text colour changes, this
      // value must follow, or the count is 0 whether or not the note is drawn.
      const bool muted = vertex.col == IM_COL32(156, 142, 130, 255);
      if (muted && vertex.pos.y >= 647 && vertex.pos.y <= 659 && vertex.pos.x < 1000) ++count;
    }
  }
  return count;
}

TEST_F(NewsPanelTest, TheSavedCopyNoteWaitsForTheFetchToFail) {
  feed.cached = true;
  screen.view.refreshing_saved_feed = true;
  screen.frame(kEmptySky, false);
  EXPECT_EQ(vertices_in_note_row(), 0) << "the saved copy shown while the fetch runs";
  screen.view.refreshing_saved_feed = false;
  screen.frame(kEmptySky, false);
  // Checks for more than zero because the number of vertices depends on the text and the font.
  EXPECT_GT(vertices_in_note_row(), 0) << "the fetch failed: the saved copy is all there is";
}

TEST_F(NewsPanelTest, NotesRepaintNothing) {
  for (const NewsKind kind : {NewsKind::loading, NewsKind::none}) {
    screen.view.news = kind;
    screen.frame(card_centre(0), false);
    EXPECT_EQ(screen.repaint, std::nullopt);
    EXPECT_EQ(screen.click(card_centre(0)), ScreenActions{});
    EXPECT_FALSE(screen.state.detail_visible);
  }
  screen.view.news = NewsKind::feed;
  feed.cached = true;
  screen.view.seconds_since_open = 5.5;
  screen.frame(kEmptySky, false);
  // The saved-copy note asks for no repaint of its own: what remains is the carousel's first step,
  // 8 - 5.5 = 2.5 seconds away.
  EXPECT_EQ(screen.repaint, std::chrono::milliseconds(2500));
  show(0);
  screen.frame(kEmptySky, false);
  EXPECT_EQ(screen.repaint, std::nullopt);
}

// The band's notes say what is true in the state they show in, and two never share a place.
TEST(NewsNotes, FollowTheGameAndTheStartError) {
  const UpdateError start_failed = UpdateError::game_missing("Vormi.exe");
  FeedOutcome cached{Feed{}, true};
  FeedOutcome fresh{Feed{}, false};
  const struct {
    const char* name;
    bool game_present;
    const FeedOutcome* feed;
    const UpdateError* window_error;
    FixedText unavailable;
    bool saved_copy_note;
    bool refreshing = false;
  } cases[] = {
      {"installed, saved copy", true, &cached, nullptr, FixedText::NewsUnavailable, true},
      {"installed, fresh feed", true, &fresh, nullptr, FixedText::NewsUnavailable, false},
      {"first download", false, nullptr, nullptr, FixedText::NewsUnavailableBeforeInstall, false},
      {"saved copy under a failed start", true, &cached, &start_failed, FixedText::NewsUnavailable,
       false},
  };
  // Both functions are asked in every case, whichever note the screen would show, so they must
  // also accept a view without a feed or an error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppView view;
    view.game_present = c.game_present;
    view.feed = c.feed;
    view.window_error = c.window_error;
    view.refreshing_saved_feed = c.refreshing;
    EXPECT_EQ(news_unavailable_note(view), c.unavailable);
    EXPECT_EQ(shows_saved_copy_note(view), c.saved_copy_note);
  }
  EXPECT_EQ(fixed_text(FixedText::NewsUnavailableBeforeInstall, Lang::en),
            "The latest news could not be loaded now.");
}

}  // namespace
}  // namespace quarnel
