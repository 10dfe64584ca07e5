/*
 * Composes one frame of the main screen by bundling the inputs into a MainFrame and letting each
 * part paint over the ones before it. The parts share the view state through that frame, so a
 * change made by one is seen by those called after it.
 */
#include "ui/main_screen.h"

#include "ui/link_column.h"
#include "ui/news_panel.h"
#include "ui/settings_panel.h"
#include "ui/status_panel.h"
#include "ui/title_bar.h"
#include "ui/window_border.h"
#include "window/kit_painters.h"
#include "window/screen_panel.h"

namespace quarnel {
namespace {

constexpr DesignRect kWholeWindow{0, 0, kDesignWidth, kDesignHeight};
constexpr DesignRect kLogo{360, 62, 560, 373};

void draw_background(const MainFrame& frame) {
  draw_texture(frame.canvas, frame.textures.hero, kWholeWindow);
}

void draw_logo(const MainFrame& frame) {
  glow(frame.canvas, kLogo.shrunk(120), 60, 90, palette::ember.with_alpha(40));
  draw_texture(frame.canvas, frame.textures.logo, kLogo);
}

}  // namespace

void draw_main_screen(const AppView& view, MainViewState& state, ScreenActions& actions,
                      WindowShell& shell, const ScreenKit& kit, RepaintRequest& repaint) {
  const DesignSpace space = begin_screen_panel("main");
  if (kit.widgets != nullptr) kit.widgets->begin_frame();
  // Stands in when the kit has no textures, so the parts can use the reference without a null
  // test.
  static const TextureSet kNoTextures{};
  const TextureSet& textures = kit.textures != nullptr ? *kit.textures : kNoTextures;
  // GetWindowDrawList returns the current window's list, so the panel must have begun by now.
  const Canvas canvas{ImGui::GetWindowDrawList(), space, kit.fonts, textures.btn, kit.widgets};
  const MainFrame frame{view, state, actions, shell, canvas, textures, repaint};

  draw_background(frame);
  draw_title_bar(frame);
  draw_logo(frame);
  draw_link_column(frame);
  draw_news_panel(frame);
  draw_status_panel(frame);
  draw_window_border(frame);
  // The flags are read after the panels have run, so a card clicked in this frame already shows
  // its detail. Settings come last and cover it.
  if (state.detail_visible) draw_news_detail(frame);
  if (state.settings_visible) draw_settings_panel(frame);
  end_screen_panel();
}

}  // namespace quarnel
