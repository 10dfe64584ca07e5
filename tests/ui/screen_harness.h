#pragma once

#include <imgui.h>

#include <chrono>
#include <optional>
#include <vector>

#include "toolkit_context.h"
#include "ui/main_screen.h"

namespace quarnel {

// Records what the screen asks of the system window.
struct CountingShell : WindowShell {
  int moves = 0;
  int minimises = 0;
  int closes = 0;
  void start_move() override { ++moves; }
  void minimise() override { ++minimises; }
  void close() override { ++closes; }
};

// Draws the whole main screen frame by frame, with the pointer and keys fed through the
// toolkit's input, and collects what each frame asked for. The window is opened at a display
// scale (1 unless said); pointer positions are in its pixels.
class ScreenHarness {
 public:
  static constexpr int kEscapeKey = 27;

  explicit ScreenHarness(float display_scale = 1.0f, std::optional<float> baked_scale = {})
      : toolkit(display_scale, baked_scale) {
    textures.btn = {reinterpret_cast<ImTextureID>(1), 160, 120};
    view.launcher_version = "0.1.0";
    view.update_state = UpdateStateKind::ready;
    ImGui::GetIO().KeyMap[ImGuiKey_Escape] = kEscapeKey;
    kit = {&toolkit.fonts(), &textures, &widgets};
    frame({640, 10}, false);
  }
  ~ScreenHarness() {
    if (check_baked_sizes) toolkit.expect_only_baked_sizes();
  }
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  ScreenActions frame(ImVec2 pointer, bool down, bool escape = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer;
    io.MouseDown[0] = down;
    io.KeysDown[kEscapeKey] = escape;
    ImGui::NewFrame();
    ScreenActions actions;
    RepaintRequest request;
    draw_main_screen(view, state, actions, shell, kit, request);
    repaint = request.soonest();
    cursor = ImGui::GetMouseCursor();
    ImGui::Render();
    return actions;
  }

  // Moves there, presses and releases, one frame each; everything those frames asked for.
  ScreenActions click(ImVec2 at) {
    ScreenActions all;
    for (const ScreenActions& one : {frame(at, false), frame(at, true), frame(at, false)}) {
      merge(all, one);
    }
    return all;
  }

  void press_escape() {
    frame({640, 10}, false, true);
    frame({640, 10}, false, false);
  }

  ToolkitContext toolkit;
  // Whether the harness fails the test for text drawn at a size that is not baked.
  bool check_baked_sizes = true;
  TextureSet textures;
  WidgetRegistry widgets;
  ScreenKit kit;
  AppView view;
  MainViewState state;
  CountingShell shell;
  std::optional<std::chrono::milliseconds> repaint;
  ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow;

 private:
  static void merge(ScreenActions& all, const ScreenActions& one) {
    if (one.play) all.play = one.play;
    if (one.open_url) all.open_url = one.open_url;
    if (one.choose_client) all.choose_client = one.choose_client;
    if (one.choose_lang) all.choose_lang = one.choose_lang;
    all.retry = all.retry || one.retry;
    all.toggle_close_on_play = all.toggle_close_on_play || one.toggle_close_on_play;
    all.open_folder = all.open_folder || one.open_folder;
    all.verify = all.verify || one.verify;
    all.clear_cache = all.clear_cache || one.clear_cache;
  }
};

}  // namespace quarnel
