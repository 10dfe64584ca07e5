/*
 * Drives the setup screen with simulated pointer and text input and checks its requests, pointer
 * shape, repaint wishes and drawn vertices. The fixture plays the controller for the folder text
 * alone: an edit goes into its own string and from there into the view for the next frame. Other
 * requests are only returned, so a test changes the view itself. Input must be set before a frame
 * begins, and results are read after it ends.
 */
#include "ui/setup_screen.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/error_text.h"
#include "toolkit_context.h"
#include "window/palette.h"

namespace quarnel {
namespace {

// Counts moves and closes; a minimise request is accepted but leaves no trace for a test to check.
struct RecordingShell : WindowShell {
  int moves = 0;
  int closes = 0;
  void start_move() override { ++moves; }
  void minimise() override {}
  void close() override { ++closes; }
};

const ImVec2 kInstall{847, 698};
const ImVec2 kFolderButton{882, 509};
// Right of the text, so that a click puts the text cursor at its end.
const ImVec2 kFieldEnd{760, 509};
const ImVec2 kDesktopBox{330, 608};
const ImVec2 kStartMenuBox{330, 646};
const ImVec2 kClose{1228, 34};
const ImVec2 kTopBar{400, 30};
const ImVec2 kPanelSpace{600, 740};

// Draws the setup screen frame by frame with the pointer and keys fed through the toolkit.
class SetupScreenTest : public ::testing::Test {
 protected:
  // Runs after each test body, so text at a size that was not baked fails the test that drew it.
  void TearDown() override { toolkit.expect_only_baked_sizes(); }
  // The member initialisers have already run, so the toolkit exists before its fonts are taken and
  // folder holds its starting path. The kit keeps pointers into this fixture. The closing frame
  // gives the toolkit a pointer position before a test presses anything.
  SetupScreenTest() {
    textures.btn = {reinterpret_cast<ImTextureID>(1), 160, 120};
    kit = {&toolkit.fonts(), &textures, &widgets};
    view.lang = Lang::en;
    view.folder_text = folder;
    view.install_enabled = true;
    frame({600, 600}, false);
  }

  // The toolkit turns the input fields into hover and press state in NewFrame, so they are written
  // before it. Repaint and cursor describe the latest frame only.
  SetupActions frame(ImVec2 pointer, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    SetupActions actions;
    RepaintRequest request;
    draw_setup_screen(view, actions, shell, kit, request);
    repaint = request.soonest();
    cursor = ImGui::GetMouseCursor();
    ImGui::Render();
    // The controller takes the edit in; the next frame's view shows it.
    if (actions.folder_text) folder = *actions.folder_text;
    view.folder_text = folder;
    return actions;
  }

  // Moves there, presses and releases, one frame each; the requests of all three merged.
  SetupActions click(ImVec2 at) {
    SetupActions merged;
    // A braced list is evaluated from left to right, which keeps the frames in the order hover,
    // press, release.
    for (const SetupActions& actions : {frame(at, false), frame(at, true), frame(at, false)}) {
      merge(merged, actions);
    }
    return merged;
  }

  // Flags are or-ed, so a request from one frame survives the later ones; for the folder text the
  // latest edit wins.
  static void merge(SetupActions& into, const SetupActions& actions) {
    if (actions.folder_text) into.folder_text = actions.folder_text;
    into.pick_folder |= actions.pick_folder;
    into.toggle_desktop_shortcut |= actions.toggle_desktop_shortcut;
    into.toggle_start_menu_shortcut |= actions.toggle_start_menu_shortcut;
    into.install |= actions.install;
  }

  ToolkitContext toolkit;
  TextureSet textures;
  WidgetRegistry widgets;
  ScreenKit kit;
  std::string folder = "/home/player/.local/share/QuarnelOfVormi";
  SetupView view;
  RecordingShell shell;
  std::optional<std::chrono::milliseconds> repaint;
  ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow;
};

TEST_F(SetupScreenTest, InstallAsksOnlyWhileEnabled) {
  frame(kInstall, false);
  EXPECT_EQ(cursor, ImGuiMouseCursor_Hand);
  EXPECT_TRUE(click(kInstall).install);

  view.install_enabled = false;
  // The whole value is compared, so neither the press nor the release may ask for anything.
  EXPECT_EQ(click(kInstall), SetupActions{});
  frame(kInstall, false);
  EXPECT_EQ(cursor, ImGuiMouseCursor_Arrow);
}

TEST_F(SetupScreenTest, APressThatBeganElsewhereCountsWhenReleasedOverAWidget) {
  frame(kPanelSpace, false);
  frame(kPanelSpace, true);
  frame(kInstall, true);
  EXPECT_TRUE(frame(kInstall, false).install);

  // The last frame left the button up over Install, so this one is a fresh press there.
  frame(kInstall, true);
  frame(kPanelSpace, true);
  EXPECT_EQ(frame(kPanelSpace, false), SetupActions{});  // pressed on Install, released away
}

TEST_F(SetupScreenTest, WhileBusyTheBoxesAndTheFieldWorkButNotTheFolderButton) {
  view.busy = true;
  view.install_enabled = false;
  EXPECT_FALSE(click(kFolderButton).pick_folder);
  EXPECT_TRUE(click(kDesktopBox).toggle_desktop_shortcut);
  EXPECT_TRUE(click(kStartMenuBox).toggle_start_menu_shortcut);
  // The hit area is the box grown by 4 on every side.
  EXPECT_TRUE(click({315, 593}).toggle_desktop_shortcut);
  // Measured from kDesktopBox, 15 pixels left and up still hits, while 18 left and up misses.
  EXPECT_FALSE(click({312, 590}).toggle_desktop_shortcut);

  // The click must come first: it gives the field the keyboard, and the queued character is taken
  // in by the frame after it.
  click(kFieldEnd);
  ImGui::GetIO().AddInputCharactersUTF8("2");
  const SetupActions typed = frame(kFieldEnd, false);
  ASSERT_TRUE(typed.folder_text);
  EXPECT_EQ(*typed.folder_text, "/home/player/.local/share/QuarnelOfVormi2");
  EXPECT_TRUE(repaint);  // the text cursor keeps blinking

  view.busy = false;
  EXPECT_TRUE(click(kFolderButton).pick_folder);
}

TEST_F(SetupScreenTest, TheFieldGivesUpTheClickToTheButtonPressedNext) {
  click(kFieldEnd);
  ImGui::GetIO().AddInputCharactersUTF8("x");
  frame(kFieldEnd, false);
  // The field is still being edited when the button goes down, so this one click has to end the
  // edit and also reach Install.
  EXPECT_TRUE(click(kInstall).install);
  // Leaving the field keeps the typed letter.
  EXPECT_EQ(folder, "/home/player/.local/share/QuarnelOfVormix");
  // No longer edited: nothing more to blink.
  frame({600, 600}, false);
  EXPECT_EQ(repaint, std::nullopt);
}

// Every failure the install can show, with details as long as a deep folder and a system message
// make them.
std::vector<UpdateError> long_failures() {
  // The same long path goes into the message and most of the errors, so the text has to be fitted
  // to the space at its longest in both languages.
  const std::string folder =
      "C:\\Users\\Maximiliano Albuquerque\\AppData\\Local\\QuarnelOfVormi\\.quarnel_launcher";
  const std::string message = "could not create " + folder + ": Read-only file system";
  return {UpdateError::install_failed(message),
          UpdateError::disk(message),
          UpdateError::download(folder + "\\data\\textures.pack", message),
          UpdateError::game_missing(folder + "\\QuarnelLauncher.exe"),
          UpdateError::no_space(98'765'432'100, 1'234'567),
          UpdateError::network(message),
          UpdateError::config("launcher.json: " + message)};
}

TEST_F(SetupScreenTest, TheErrorLineStaysClearOfTheInstallButtonAndInsideThePanel) {
  for (const Lang lang : {Lang::pt, Lang::en}) {
    for (const UpdateError& failure : long_failures()) {
      const std::string shown = error_text(failure, lang);
      view.error_text = shown;
      frame({600, 600}, false);
      float right = 0;
      float bottom = 0;
      int red = 0;
      // Render has filled the draw data, and it stays valid until the next NewFrame, so it is read
      // before another frame is drawn.
      const ImDrawData& drawn = *ImGui::GetDrawData();
      for (int i = 0; i < drawn.CmdListsCount; ++i) {
        for (const ImDrawVert& vertex : drawn.CmdLists[i]->VtxBuffer) {
          // The error text is found by its exact colour, which measures what was really drawn
          // instead of a computed text width.
          if (vertex.col != to_imgui(palette::error_red)) continue;
          ++red;
          right = std::max(right, vertex.pos.x);
          bottom = std::max(bottom, vertex.pos.y);
        }
      }
      SCOPED_TRACE(shown);
      // With no red vertex, right and bottom would stay 0 and both limits below would pass without
      // testing anything.
      EXPECT_GT(red, 0);
      EXPECT_LT(right, 732.0f);   // the install button's left edge
      EXPECT_LT(bottom, 760.0f);  // the panel's bottom edge
    }
  }
}

TEST_F(SetupScreenTest, CloseWorksAtAnyTimeAndTheTopBarDragsTheWindow) {
  view.busy = true;
  view.install_enabled = false;
  frame(kClose, false);
  EXPECT_EQ(cursor, ImGuiMouseCursor_Hand);
  click(kClose);
  EXPECT_EQ(shell.closes, 1);

  frame(kTopBar, false);
  // The button is held for three frames, two of them with the pointer moving, yet the whole drag
  // may ask for only one window move.
  frame(kTopBar, true);
  frame({kTopBar.x + 30, kTopBar.y + 4}, true);
  frame({kTopBar.x + 60, kTopBar.y + 8}, true);
  frame({kTopBar.x + 60, kTopBar.y + 8}, false);
  EXPECT_EQ(shell.moves, 1);
  // Still the one close from the click above; the drag added none.
  EXPECT_EQ(shell.closes, 1);
}

}  // namespace
}  // namespace quarnel
