/*
 * Clicks fixed pixel positions of the settings panel through the whole-screen harness and checks
 * the requests that come back, whether the panel stays open and which pointer shape is shown. Each
 * test sets the view and the visible flag first and then runs frames. Requests are only collected,
 * so the view keeps its language and update state until the test changes them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/screen_harness.h"

namespace quarnel {
namespace {

const ImVec2 kOpenFolder{802, 251};
const ImVec2 kCheckbox{428, 304};
const ImVec2 kPortuguese{481, 381};
const ImVec2 kEnglish{611, 381};
const ImVec2 kVerify{526, 437};
const ImVec2 kClearCache{756, 437};
const ImVec2 kBack{789, 573};
const ImVec2 kEmptyPartOfPanel{450, 590};
const ImVec2 kOutside{200, 400};

// Starts from empty actions and lets the callback set the expected field, so comparing whole
// values also fails on a request nobody expected.
ScreenActions asking(const std::function<void(ScreenActions&)>& set) {
  ScreenActions actions;
  set(actions);
  return actions;
}

TEST(SettingsPanel, EachControlAsksForItsRequest) {
  const struct {
    ImVec2 at;
    UpdateStateKind state;
    ScreenActions asks;
    bool stays_open;
  } cases[] = {
      {kOpenFolder, UpdateStateKind::busy, asking([](auto& a) { a.open_folder = true; }), true},
      {kCheckbox, UpdateStateKind::busy, asking([](auto& a) { a.toggle_close_on_play = true; }),
       true},
      {kEnglish, UpdateStateKind::busy, asking([](auto& a) { a.choose_lang = Lang::en; }), true},
      {kPortuguese, UpdateStateKind::ready, {}, true},  // already the language
      {kVerify, UpdateStateKind::ready, asking([](auto& a) { a.verify = true; }), true},
      {kVerify, UpdateStateKind::failed, asking([](auto& a) { a.verify = true; }), true},
      {kVerify, UpdateStateKind::busy, {}, true},
      {kClearCache, UpdateStateKind::ready, asking([](auto& a) { a.clear_cache = true; }), true},
      {kClearCache, UpdateStateKind::failed, asking([](auto& a) { a.clear_cache = true; }), true},
      {kClearCache, UpdateStateKind::busy, {}, true},
      {kBack, UpdateStateKind::busy, {}, false},
      {kEmptyPartOfPanel, UpdateStateKind::ready, {}, true},
      {kOutside, UpdateStateKind::ready, {}, false},
  };
  ScreenHarness screen;
  screen.view.lang = Lang::pt;
  screen.view.game_folder = "/home/player/Games/Quarnel of Vormi";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    // The screen is shared by the cases and some of them close the panel, so it is opened again
    // before each click.
    screen.state.settings_visible = true;
    screen.view.update_state = c.state;
    EXPECT_EQ(screen.click(c.at), c.asks);
    EXPECT_EQ(screen.state.settings_visible, c.stays_open);
  }
}

TEST(SettingsPanel, LanguageChoiceFollowsTheCurrentLanguage) {
  ScreenHarness screen;
  screen.view.lang = Lang::en;
  screen.state.settings_visible = true;
  EXPECT_EQ(screen.click(kEnglish), ScreenActions{});
  // The earlier click changed nothing in the view, so English is still current and Portuguese is
  // the one that answers.
  EXPECT_EQ(screen.click(kPortuguese).choose_lang, Lang::pt);
  EXPECT_EQ(screen.cursor, ImGuiMouseCursor_Hand);
}

TEST(SettingsPanel, EscapeClosesIt) {
  ScreenHarness screen;
  screen.state.settings_visible = true;
  // A frame without the key shows that drawing alone leaves the panel open, so the close below
  // comes from Escape.
  screen.frame({640, 400}, false);
  EXPECT_TRUE(screen.state.settings_visible);
  screen.press_escape();
  EXPECT_FALSE(screen.state.settings_visible);
}

TEST(SettingsPanel, BlockedRepairsShowNoHandAndTheOthersDo) {
  ScreenHarness screen;
  screen.state.settings_visible = true;
  screen.view.update_state = UpdateStateKind::busy;
  screen.frame(kVerify, false);
  EXPECT_EQ(screen.cursor, ImGuiMouseCursor_Arrow);
  screen.frame(kOpenFolder, false);
  EXPECT_EQ(screen.cursor, ImGuiMouseCursor_Hand);
  // Only the update state differs from the first check; the pointer returns to the same place.
  screen.view.update_state = UpdateStateKind::ready;
  screen.frame(kVerify, false);
  EXPECT_EQ(screen.cursor, ImGuiMouseCursor_Hand);
}

}  // namespace
}  // namespace quarnel
