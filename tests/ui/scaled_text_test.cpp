// Both screens drawn in a window opened on a scaled display: every text must be drawn at a size
// the fonts are baked at, or it is a neighbouring size stretched and blurred.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "toolkit_context.h"
#include "ui/screen_harness.h"
#include "ui/setup_screen.h"

namespace quarnel {
namespace {

std::vector<NewsEntry> some_entries() {
  std::vector<NewsEntry> entries(5);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].title = "Festival of the long night, part " + std::to_string(i + 1);
    entries[i].date = "2024-03-09";
    entries[i].build = "57";
    entries[i].tag = i % 2 == 0 ? FeedTag::update : FeedTag::news;
    entries[i].lines = {"The gates open at dusk.", "Bring a lantern."};
  }
  return entries;
}

// Where the pointer rests in design units: the link slots, the title bar's buttons and language
// switch, the play button and client selector, the news cards and arrows; each may show a hint.
const std::vector<ImVec2> kRestingPoints = {
    {68, 146},  {68, 226},   {68, 306},   {68, 386},   {1032, 34}, {1079, 34},
    {1134, 34}, {1184, 34},  {1228, 34},  {1078, 720}, {790, 692}, {180, 567},
    {486, 567}, {1022, 468}, {1130, 468}, {151, 743},  {363, 743}, {640, 300}};

// Draws the main screen in the states a player meets, resting the pointer on every widget.
void draw_main_screen_states(ScreenHarness& screen) {
  const float scale = screen.toolkit.scale();
  UpdateOutcome outcome;
  outcome.game = "Quarnel.exe";
  outcome.package = 57;
  UpdateError error;
  error.kind = UpdateError::Kind::Download;
  error.path = "data/world.pak";
  error.text = "the connection was reset";
  const std::vector<NewsEntry> entries = some_entries();
  FeedOutcome feed;
  feed.feed = Feed{};
  const std::vector<SpeedSample> samples = {{0, 0}, {1, 3'000'000}, {2, 6'500'000}};
  const LauncherLinks links{"https://discord.example/", "https://vormi.example/",
                            "https://wiki.vormi.example/", "https://vormi.example/signup"};

  const auto rest_everywhere = [&] {
    for (const ImVec2 point : kRestingPoints) {
      const ImVec2 at{point.x * scale, point.y * scale};
      screen.frame(at, false);
      screen.frame(at, false);
    }
  };
  screen.view.links = &links;
  screen.view.has_unity_client = true;
  screen.view.program = "Quarnel.exe";
  for (const Lang lang : {Lang::pt, Lang::en}) {
    screen.view.lang = lang;
    screen.view.update_state = UpdateStateKind::busy;
    screen.view.status = RunStatus::Downloading;
    screen.view.bytes_done = 6'500'000;
    screen.view.bytes_total = 1'200'000'000;
    screen.view.files_done = 3;
    screen.view.files_total = 41;
    screen.view.speed_samples = samples;
    screen.view.seconds_since_open = 2;
    screen.view.news = NewsKind::loading;
    rest_everywhere();

    screen.view.update_state = UpdateStateKind::failed;
    screen.view.error = &error;
    screen.view.may_play_after_failure = true;
    screen.view.news = NewsKind::none;
    rest_everywhere();

    screen.view.update_state = UpdateStateKind::ready;
    screen.view.error = nullptr;
    screen.view.outcome = &outcome;
    screen.view.status = RunStatus::UpdateInstalled;
    screen.view.window_error = &error;
    screen.view.news = NewsKind::feed;
    screen.view.feed = &feed;
    screen.view.news_entries = entries;
    rest_everywhere();
    screen.view.window_error = nullptr;

    for (bool MainViewState::*overlay :
         {&MainViewState::settings_visible, &MainViewState::detail_visible,
          &MainViewState::menu_visible}) {
      screen.state.*overlay = true;
      rest_everywhere();
      screen.state.*overlay = false;
    }
  }
}

struct NoShell : WindowShell {
  void start_move() override {}
  void minimise() override {}
  void close() override {}
};

// Draws the setup screen with a note, a refusal, an error and a running install.
void draw_setup_screen_states(ToolkitContext& toolkit) {
  TextureSet textures;
  textures.btn = {reinterpret_cast<ImTextureID>(1), 160, 120};
  WidgetRegistry widgets;
  const ScreenKit kit{&toolkit.fonts(), &textures, &widgets};
  NoShell shell;
  SetupView view;
  view.folder_text = "C:\\Users\\player\\AppData\\Local\\QuarnelOfVormi";
  const auto draw = [&] {
    ImGui::NewFrame();
    SetupActions actions;
    RepaintRequest repaint;
    draw_setup_screen(view, actions, shell, kit, repaint);
    ImGui::Render();
  };
  for (const Lang lang : {Lang::pt, Lang::en}) {
    view.lang = lang;
    view.note = {"The game needs 1.2 GB; 80.4 GB are free.", false};
    view.install_enabled = true;
    view.error_text.reset();
    draw();
    view.note = {"This folder holds other files.", true};
    view.install_enabled = false;
    view.error_text = "The install failed: permission denied";
    draw();
    view.busy = true;
    draw();
    view.busy = false;
  }
}

// The display scales of common laptops and desktops, and one a window was scaled down to.
constexpr float kDisplayScales[] = {1.0f, 1.1f, 1.25f, 1.5f, 1.75f, 2.0f};

TEST(ScaledText, MainScreenDrawsOnlyBakedSizesAtEveryDisplayScale) {
  for (const float display : kDisplayScales) {
    SCOPED_TRACE(display);
    ScreenHarness screen(display);
    ASSERT_TRUE(screen.toolkit.has_fonts());
    draw_main_screen_states(screen);
  }
}

TEST(ScaledText, SetupScreenDrawsOnlyBakedSizesAtEveryDisplayScale) {
  for (const float display : kDisplayScales) {
    SCOPED_TRACE(display);
    ToolkitContext toolkit(display);
    ASSERT_TRUE(toolkit.has_fonts());
    draw_setup_screen_states(toolkit);
    toolkit.expect_only_baked_sizes();
  }
}

// The check above sees a window whose fonts were baked for another scale.
TEST(ScaledText, FontsBakedAtTheUnscaledSizesAreFoundOutOnAScaledDisplay) {
  ScreenHarness screen(1.5f, 1.0f);
  ASSERT_TRUE(screen.toolkit.has_fonts());
  screen.check_baked_sizes = false;
  draw_main_screen_states(screen);
  EXPECT_FALSE(screen.toolkit.fonts().unbaked().empty());

  ToolkitContext toolkit(1.25f, 1.0f);
  draw_setup_screen_states(toolkit);
  EXPECT_FALSE(toolkit.fonts().unbaked().empty());
}

}  // namespace
}  // namespace quarnel
