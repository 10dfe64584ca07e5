/*
 * Plays the lower part of the main screen through the harness: the error box, the client selector
 * with its menu, the play button and the progress bar. The fixture starts from a ready game and
 * can switch the view to a failure. Tests set the view and the state, click fixed positions, and
 * compare the whole set of requests, so a stray request fails them too. Open menus and panels live
 * in the screen's state and carry over from one click to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/screen_harness.h"

namespace quarnel {
namespace {

const ImVec2 kPlay{1078, 720};
const ImVec2 kSelector{790, 692};
const ImVec2 kMenuMain{790, 614};
const ImVec2 kMenuUnity{790, 650};
const ImVec2 kRetry{151, 743};
// The second button's place depends on the first: it is clicked 40 pixels further right after the
// use-main button than after retry.
const ImVec2 kPlayAnywayAfterRetry{363, 743};
const ImVec2 kUseMain{171, 743};
const ImVec2 kPlayAnywayAfterUseMain{403, 743};
// For a failure whose box starts with the play button, with no retry or use-main button before it.
const ImVec2 kFirstErrorButton{161, 743};

class StatusPanelTest : public ::testing::Test {
 protected:
  // The view points at this fixture's outcome, so later changes to it reach the screen directly.
  StatusPanelTest() {
    outcome.game = "Quarnel.exe";
    outcome.package = 57;
    screen.view.outcome = &outcome;
    screen.view.program = "Quarnel.exe";
  }

  // Puts the view into the failed state with an error and no outcome. It does not save the earlier
  // outcome, so a test that wants the ready game back has to set it again.
  void fail_with(UpdateError::Kind kind) {
    error.kind = kind;
    screen.view.update_state = UpdateStateKind::failed;
    screen.view.error = &error;
    screen.view.outcome = nullptr;
  }

  ScreenHarness screen;
  UpdateOutcome outcome;
  UpdateError error;
};

TEST_F(StatusPanelTest, ErrorBoxOffersTheButtonsOfEachErrorKind) {
  using Kind = UpdateError::Kind;
  ScreenActions retry;
  retry.retry = true;
  ScreenActions play_main;
  play_main.play = "Quarnel.exe";
  ScreenActions play_unity;
  play_unity.play = "QuarnelUnity.exe";
  ScreenActions use_main;
  use_main.choose_client = ClientKind::main;
  struct Press {
    ImVec2 at;
    ScreenActions asks;
  };
  // Empty asks mean only that a click there does nothing, whether a button is absent or disabled.
  // Config and RollbackFailed refuse the start even with may_play set, while Network and Download
  // allow it. NotPublished offers the main client to a Unity player and no retry.
  const struct {
    Kind kind;
    ClientKind client;
    bool may_play;
    std::vector<Press> presses;
  } cases[] = {
      {Kind::Network,
       ClientKind::main,
       true,
       {{kRetry, retry}, {kPlayAnywayAfterRetry, play_main}}},
      {Kind::Download,
       ClientKind::unity,
       true,
       {{kRetry, retry}, {kPlayAnywayAfterRetry, play_unity}}},
      // Another run holds the folder: the shared decision refuses the start.
      {Kind::Disk, ClientKind::main, false, {{kRetry, retry}, {kPlayAnywayAfterRetry, {}}}},
      {Kind::Config, ClientKind::main, true, {{kRetry, retry}, {kPlayAnywayAfterRetry, {}}}},
      {Kind::RollbackFailed,
       ClientKind::main,
       true,
       {{kRetry, retry}, {kPlayAnywayAfterRetry, {}}}},
      {Kind::NotPublished,
       ClientKind::unity,
       true,
       {{kUseMain, use_main}, {kPlayAnywayAfterUseMain, play_unity}}},
      {Kind::NotPublished,
       ClientKind::unity,
       false,
       {{kUseMain, use_main}, {kPlayAnywayAfterUseMain, {}}}},
      {Kind::NotPublished, ClientKind::main, true, {{kFirstErrorButton, play_main}}},
      {Kind::NotPublished, ClientKind::main, false, {{kFirstErrorButton, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    fail_with(c.kind);
    screen.view.client = c.client;
    // The play request carries the program from the view, so it has to match the client for the
    // expected name to come back.
    screen.view.program = c.client == ClientKind::unity ? "QuarnelUnity.exe" : "Quarnel.exe";
    // With a second client present, the missing selector below can only be due to the failed
    // state.
    screen.view.has_unity_client = true;
    screen.view.may_play_after_failure = c.may_play;
    for (const Press& press : c.presses) {
      EXPECT_EQ(screen.click(press.at), press.asks);
    }
    // Failed: the play button stands disabled (no click, no hand) and there is no selector.
    EXPECT_EQ(screen.click(kPlay), ScreenActions{});
    // Read right after the click on play, because the next click overwrites the cursor.
    EXPECT_EQ(screen.cursor, ImGuiMouseCursor_Arrow);
    EXPECT_EQ(screen.click(kSelector), ScreenActions{});
    EXPECT_FALSE(screen.state.menu_visible);
  }
}

TEST_F(StatusPanelTest, ErrorBoxIsBlockedUnderAnOverlay) {
  fail_with(UpdateError::Kind::Network);
  screen.view.may_play_after_failure = true;
  screen.state.detail_visible = true;
  // Gives the detail view a feed with one entry; the vector must live as long as the frames that
  // draw it.
  const std::vector<NewsEntry> entries(1);
  screen.view.news = NewsKind::feed;
  screen.view.news_entries = entries;
  // The press lands outside the detail view and closes it; the buttons beneath never fire.
  EXPECT_EQ(screen.click(kRetry), ScreenActions{});
  EXPECT_FALSE(screen.state.detail_visible);
  // The same click works once the overlay is gone, so the overlay was what held it back.
  EXPECT_TRUE(screen.click(kRetry).retry);
}

TEST_F(StatusPanelTest, ClientMenuOpensOnlyWhenNotBusyAndUnityExists) {
  const struct {
    UpdateStateKind state;
    bool has_unity;
    bool opens;
  } cases[] = {
      {UpdateStateKind::ready, true, true},
      {UpdateStateKind::busy, true, false},
      {UpdateStateKind::ready, false, false},
      {UpdateStateKind::busy, false, false},
  };
  for (const auto& c : cases) {
    // A menu left open by one case would take the next case's click, so each case starts with
    // fresh state.
    screen.state = MainViewState{};
    screen.view.update_state = c.state;
    screen.view.has_unity_client = c.has_unity;
    // The pointer shape is read before the click, while no menu is open yet.
    screen.frame(kSelector, false);
    EXPECT_EQ(screen.cursor, c.opens ? ImGuiMouseCursor_Hand : ImGuiMouseCursor_Arrow);
    // Opening the menu changes only the screen's own state and asks nothing of the caller.
    EXPECT_EQ(screen.click(kSelector), ScreenActions{});
    EXPECT_EQ(screen.state.menu_visible, c.opens);
  }
}

TEST_F(StatusPanelTest, ClientMenuChoosesTheOtherClientAndClosesOnAnyClick) {
  screen.view.has_unity_client = true;
  screen.view.client = ClientKind::main;

  screen.click(kSelector);
  ASSERT_TRUE(screen.state.menu_visible);
  EXPECT_EQ(screen.click(kMenuUnity).choose_client, ClientKind::unity);
  EXPECT_FALSE(screen.state.menu_visible);

  // The choice above was only a request: the view still names the main client, so its entry is the
  // one that asks for nothing.
  screen.click(kSelector);
  EXPECT_EQ(screen.click(kMenuMain), ScreenActions{});  // the current client
  EXPECT_FALSE(screen.state.menu_visible);

  // A click outside the menu closes it, also on the selector and on the play button beneath.
  for (const ImVec2 outside : {kSelector, kPlay, ImVec2{300, 300}}) {
    // For the selector this shows that the closing click does not pass through: if it did, the
    // menu would open again at once. For play, it would start the game.
    screen.click(kSelector);
    ASSERT_TRUE(screen.state.menu_visible);
    EXPECT_EQ(screen.click(outside), ScreenActions{});
    EXPECT_FALSE(screen.state.menu_visible);
  }
}

TEST_F(StatusPanelTest, PlayButtonStartsTheReadyGameOnly) {
  // The harness begins in the ready state, and the fixture supplies the program name expected
  // here.
  ScreenActions play;
  play.play = "Quarnel.exe";
  EXPECT_EQ(screen.click(kPlay), play);
  EXPECT_EQ(screen.cursor, ImGuiMouseCursor_Hand);

  screen.view.update_state = UpdateStateKind::busy;
  EXPECT_EQ(screen.click(kPlay), ScreenActions{});
  EXPECT_EQ(screen.cursor, ImGuiMouseCursor_Arrow);

  // Under the settings panel the click only closes the panel.
  screen.view.update_state = UpdateStateKind::ready;
  screen.state.settings_visible = true;
  EXPECT_EQ(screen.click(kPlay), ScreenActions{});
  EXPECT_FALSE(screen.state.settings_visible);
  EXPECT_EQ(screen.click(kPlay), play);
}

TEST_F(StatusPanelTest, ShownProgressMovesSmoothlyAndRepaintsUntilItArrives) {
  // The harness has already drawn a frame, so the shown value is put back to the start by hand.
  screen.state.shown_progress = 0;
  screen.frame({640, 10}, false);
  // One frame at 60 per second covers 1 - e^(-7/60) of the way to 1; the bar asks for the
  // frames that carry it the rest of the way, and none once it is full.
  EXPECT_NEAR(screen.state.shown_progress, 1 - std::exp(-7.0f / 60), 1e-4);
  EXPECT_EQ(screen.repaint, std::chrono::milliseconds(33));
  // The exact comparison with 1 can succeed because the value settles on its target when close.
  // That takes roughly 65 frames; the limit of 200 ends the loop if it never does.
  for (int i = 0; i < 200 && screen.state.shown_progress != 1; ++i) screen.frame({640, 10}, false);
  EXPECT_EQ(screen.state.shown_progress, 1);
  // The repaint wish belongs to the latest frame, so one more frame at rest is needed to see it
  // gone.
  screen.frame({640, 10}, false);
  EXPECT_EQ(screen.repaint, std::nullopt);

  // A new run at 0 bytes lets it fall back, not jump.
  screen.view.update_state = UpdateStateKind::busy;
  // A known total with nothing done puts the target at 0, and this one frame takes the bar from 1
  // to about 0.89.
  screen.view.bytes_total = 1000;
  const float before = screen.state.shown_progress;
  screen.frame({640, 10}, false);
  EXPECT_GT(screen.state.shown_progress, 0);
  EXPECT_LT(screen.state.shown_progress, before);
  EXPECT_EQ(screen.repaint, std::chrono::milliseconds(33));

  fail_with(UpdateError::Kind::Network);
  const float kept = screen.state.shown_progress;
  screen.frame({640, 10}, false);
  // Exact equality, since the value must not be touched at all, not even by a small step.
  EXPECT_EQ(screen.state.shown_progress, kept);  // no bar in the Failed state
  EXPECT_EQ(screen.repaint, std::nullopt);
}

}  // namespace
}  // namespace quarnel
