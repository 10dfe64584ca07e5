/*
 * Drives draw_main_screen one toolkit frame at a time and checks what comes out of it: the
 * returned ScreenActions, the calls on the shell, the cursor and the delay until the next repaint.
 * A test edits the view or the state, then click runs three frames through frame, which sets the
 * pointer before drawing and reads the results after it. The state, the widgets and the shell's
 * counters carry over between frames, while the actions start empty in each one. Points are design
 * units passed on as pixels, which relies on the toolkit's default display scale of 1.
 */
#include "ui/main_screen.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "toolkit_context.h"
#include "ui/link_column.h"

namespace quarnel {
namespace {

// Records what the screen asks of the system window.
struct RecordingShell : WindowShell {
  int moves = 0;
  int minimises = 0;
  int closes = 0;
  void start_move() override { ++moves; }
  void minimise() override { ++minimises; }
  void close() override { ++closes; }
};

// Draws the main screen frame by frame with the pointer fed through the toolkit's input.
class MainScreenTest : public ::testing::Test {
 protected:
  // Runs after each test body while the toolkit member still exists, so text drawn at a size that
  // is not baked fails even a test whose own expectations held.
  void TearDown() override { toolkit.expect_only_baked_sizes(); }
  // The view and the kit keep addresses of sibling members, so a test can change links in place
  // and the next frame sees it.
  MainScreenTest() {
    // The id is an arbitrary handle: a frame ends at Render, which builds draw lists without a
    // graphics backend, so nothing looks the texture up.
    textures.btn = {reinterpret_cast<ImTextureID>(1), 160, 120};
    view.launcher_version = "0.1.0";
    view.links = &links;
    view.update_state = UpdateStateKind::ready;
    kit = {&toolkit.fonts(), &textures, &widgets};
    // The toolkit finds the hovered window in NewFrame from the windows of the frame before, so
    // one frame is drawn ahead of the first click.
    frame({600, 600}, false);
  }

  ScreenActions frame(ImVec2 pointer, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer;
    io.MouseDown[0] = down;
    // NewFrame compares MouseDown with the previous frame to detect a press or release, so the
    // input has to be set before this call.
    ImGui::NewFrame();
    ScreenActions actions;
    RepaintRequest request;
    draw_main_screen(view, state, actions, shell, kit, request);
    repaint = request.soonest();
    cursor = ImGui::GetMouseCursor();
    ImGui::Render();
    return actions;
  }

  // Moves there, presses and releases, one frame each; the actions of every frame.
  std::vector<ScreenActions> click(ImVec2 at) {
    // A braced list is evaluated from left to right, so the frames run in this order; index 2 is
    // the release, where the tests expect a click to take effect.
    return {frame(at, false), frame(at, true), frame(at, false)};
  }

  static int count_lang(const std::vector<ScreenActions>& frames) {
    int count = 0;
    for (const ScreenActions& actions : frames) count += actions.choose_lang ? 1 : 0;
    return count;
  }

  // Keeps the order and any repeats, so comparing with a list of one address also catches a link
  // opened twice by one click.
  static std::vector<std::string> urls(const std::vector<ScreenActions>& frames) {
    std::vector<std::string> opened;
    for (const ScreenActions& actions : frames) {
      if (actions.open_url) opened.push_back(*actions.open_url);
    }
    return opened;
  }

  static bool nothing(const std::vector<ScreenActions>& frames) {
    for (const ScreenActions& actions : frames) {
      if (!(actions == ScreenActions{})) return false;
    }
    return true;
  }

  // Declared first, so the toolkit context exists before the other members and outlives them.
  ToolkitContext toolkit;
  TextureSet textures;
  WidgetRegistry widgets;
  ScreenKit kit;
  LauncherLinks links;
  AppView view;
  MainViewState state;
  RecordingShell shell;
  std::optional<std::chrono::milliseconds> repaint;
  ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow;
};

const ImVec2 kPtSegment{1032, 34};
const ImVec2 kEnSegment{1079, 34};
const ImVec2 kGear{1134, 34};
const ImVec2 kMinimise{1184, 34};
const ImVec2 kClose{1228, 34};
const ImVec2 kEmptyTitleBar{400, 30};

// Slots lie 80 apart: slot 0 is at y 146, slot 2 at y 306. The centre is 34 below the top that
// link_slot_rect gives, 112 for slot 0.
ImVec2 slot_centre(int slot) { return {68, 146.0f + 80.0f * static_cast<float>(slot)}; }

TEST_F(MainScreenTest, OnlyTheOtherLanguageSegmentAsksForALanguage) {
  view.lang = Lang::pt;
  EXPECT_EQ(count_lang(click(kPtSegment)), 0);
  const std::vector<ScreenActions> frames = click(kEnSegment);
  EXPECT_EQ(count_lang(frames), 1);
  EXPECT_EQ(frames[2].choose_lang, Lang::en);
  EXPECT_EQ(cursor, ImGuiMouseCursor_Hand);

  view.lang = Lang::en;
  EXPECT_EQ(count_lang(click(kEnSegment)), 0);
  EXPECT_EQ(click(kPtSegment)[2].choose_lang, Lang::pt);
}

// With only site and wiki set, they take slots 0 and 1, the places discord and site would have in
// a full column, and slots 2 and 3 must stay dead.
TEST_F(MainScreenTest, LinksCloseUpOverAbsentOnes) {
  links.site = "https://vormi.example/";
  links.wiki = "https://wiki.vormi.example/";
  const std::vector<LinkSlot> slots = link_slots(&links);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].kind, LinkKind::site);
  EXPECT_EQ(link_slot_rect(slots[0].slot).y, 112);
  EXPECT_EQ(slots[1].kind, LinkKind::wiki);
  EXPECT_EQ(link_slot_rect(slots[1].slot).y, 192);

  EXPECT_EQ(urls(click(slot_centre(0))), std::vector<std::string>{"https://vormi.example/"});
  EXPECT_EQ(urls(click(slot_centre(1))), std::vector<std::string>{"https://wiki.vormi.example/"});
  EXPECT_TRUE(nothing(click(slot_centre(2))));
  EXPECT_TRUE(nothing(click(slot_centre(3))));
  EXPECT_EQ(cursor, ImGuiMouseCursor_Arrow);  // nothing lies at y 352
}

TEST_F(MainScreenTest, SlotsFollowTheFixedOrder) {
  struct Case {
    LauncherLinks links;
    std::vector<LinkKind> kinds;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{"d", "s", "w", "a"}, {LinkKind::discord, LinkKind::site, LinkKind::wiki, LinkKind::signup}},
      {{"d", std::nullopt, std::nullopt, "a"}, {LinkKind::discord, LinkKind::signup}},
      {{std::nullopt, std::nullopt, std::nullopt, "a"}, {LinkKind::signup}},
  };
  for (const Case& c : cases) {
    const std::vector<LinkSlot> slots = link_slots(&c.links);
    // Stops the test on a wrong count, as the loop below would index past the end of c.kinds.
    ASSERT_EQ(slots.size(), c.kinds.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(slots[i].kind, c.kinds[i]);
      EXPECT_EQ(slots[i].slot, static_cast<int>(i));
    }
  }
  EXPECT_TRUE(link_slots(nullptr).empty());
}

TEST_F(MainScreenTest, UnderAnOverlayWidgetsOnlyHoverButCloseStillWorks) {
  links.site = "https://vormi.example/";
  // The detail view stays open only over an entry.
  const std::vector<NewsEntry> entries(1);
  view.news = NewsKind::feed;
  view.news_entries = entries;
  for (bool MainViewState::*overlay :
       {&MainViewState::settings_visible, &MainViewState::detail_visible,
        &MainViewState::menu_visible}) {
    state = MainViewState{};
    state.*overlay = true;
    // A click outside an overlay can close it, which would unblock the widgets, so the flag is set
    // again before the next blocked click.
    const auto reopen = [&] { state.*overlay = true; };
    EXPECT_EQ(count_lang(click(kEnSegment)), 0);
    reopen();
    EXPECT_TRUE(urls(click(slot_centre(0))).empty());
    reopen();
    click(kMinimise);
    EXPECT_EQ(shell.minimises, 0);
    // Hovered all the same: the hand cursor shows over the blocked minimise button.
    frame(kMinimise, false);
    EXPECT_EQ(cursor, ImGuiMouseCursor_Hand);
    reopen();
    click(kGear);
    // Under the settings overlay this flag was already set by reopen and says nothing about the
    // gear; under the other two it starts false, so only the gear could have set it.
    if (overlay != &MainViewState::settings_visible) {
      EXPECT_FALSE(state.settings_visible);
    }
    reopen();
    // The shell is not reset between overlays, so its close count grows from 0 to 3 over the loop
    // and is compared with its value just before the click.
    const int closes = shell.closes;
    click(kClose);
    EXPECT_EQ(shell.closes, closes + 1);
  }
}

TEST_F(MainScreenTest, GearTogglesSettingsAndClosesTheOtherOverlays) {
  state.detail_visible = false;
  click(kGear);
  EXPECT_TRUE(state.settings_visible);
  // Open: the gear is blocked; a click outside the card closes it.
  click(kEmptyTitleBar);
  EXPECT_FALSE(state.settings_visible);
  // Closing the settings lifts the block, so the title bar's buttons act again.
  click(kMinimise);
  EXPECT_EQ(shell.minimises, 1);
}

TEST_F(MainScreenTest, DragOnTheEmptyTitleBarMovesTheWindowOnce) {
  frame(kEmptyTitleBar, false);
  frame(kEmptyTitleBar, true);
  EXPECT_EQ(shell.moves, 0);  // a press alone is not a drag
  frame({kEmptyTitleBar.x + 30, kEmptyTitleBar.y + 5}, true);
  // A second frame of the same drag, 60 px from the press, must not start another move.
  frame({kEmptyTitleBar.x + 60, kEmptyTitleBar.y + 9}, true);
  frame({kEmptyTitleBar.x + 60, kEmptyTitleBar.y + 9}, false);
  EXPECT_EQ(shell.moves, 1);

  // A press that begins on a button belongs to that button: dragging it 40 px away neither moves
  // the window nor triggers the button on release.
  for (ImVec2 button : {kGear, kPtSegment, kEnSegment, kClose}) {
    frame(button, false);
    frame(button, true);
    frame({button.x - 40, button.y}, true);
    frame({button.x - 40, button.y}, false);
  }
  EXPECT_EQ(shell.moves, 1);
  EXPECT_EQ(shell.closes, 0);  // released away from the close button
  EXPECT_FALSE(state.settings_visible);
}

TEST_F(MainScreenTest, MinimiseAndCloseGoToTheShell) {
  click(kMinimise);
  EXPECT_EQ(shell.minimises, 1);
  EXPECT_EQ(shell.closes, 0);
  click(kClose);
  EXPECT_EQ(shell.closes, 1);
}

TEST_F(MainScreenTest, RepaintsWhileBusyAndForTheNewsCarouselsSteps) {
  view.update_state = UpdateStateKind::busy;
  frame({600, 600}, false);
  EXPECT_EQ(repaint, std::chrono::milliseconds(33));

  view.update_state = UpdateStateKind::ready;
  state.shown_progress = 1;  // the bar has arrived at its Ready target
  frame({600, 600}, false);
  EXPECT_EQ(repaint, std::nullopt);

  FeedOutcome feed;
  feed.feed = Feed{};
  view.news = NewsKind::feed;
  view.feed = &feed;
  frame({600, 600}, false);
  EXPECT_EQ(repaint, std::nullopt);  // a feed without entries shows none
  const std::vector<NewsEntry> entry(1);
  view.news_entries = entry;
  frame({600, 600}, false);
  EXPECT_EQ(repaint, std::nullopt);  // one entry never steps
  const std::vector<NewsEntry> entries(3);
  view.news_entries = entries;
  view.seconds_since_open = 3;
  frame({640, 300}, false);  // over no card, which would hold the carousel
  EXPECT_EQ(repaint, std::chrono::milliseconds(5000));  // the first step, 8 s after opening
  view.update_state = UpdateStateKind::busy;
  frame({600, 600}, false);
  // The busy state and the carousel both ask for a repaint here, and the shorter delay wins.
  EXPECT_EQ(repaint, std::chrono::milliseconds(33));
}

}  // namespace
}  // namespace quarnel
