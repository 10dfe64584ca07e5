#pragma once

#include "app/app_view.h"
#include "app/screen_actions.h"
#include "app/window_shell.h"
#include "ui/main_view_state.h"
#include "window/canvas.h"
#include "window/palette.h"
#include "window/repaint.h"
#include "window/textures.h"

namespace quarnel {

// What every region of the main screen draws with and writes to during one frame.
struct MainFrame {
  const AppView& view;
  MainViewState& state;
  ScreenActions& actions;
  WindowShell& shell;
  const Canvas& canvas;
  const TextureSet& textures;
  RepaintRequest& repaint;
};

// Draws a texture over a design rectangle, untinted.
void draw_texture(const Canvas& canvas, const Texture& texture, const DesignRect& rect);

}  // namespace quarnel
